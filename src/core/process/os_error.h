#pragma once

#include <string>

namespace vem::core::process {

// The system's description of an error number, as error texts show it:
// "No such file or directory (os error 2)".
std::string os_error_text(int os_error);

}  // namespace vem::core::process
