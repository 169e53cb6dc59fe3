#pragma once

#include <string>

namespace vem::core {

// The system's description of an error number, as error texts show it:
// "No such file or directory (os error 2)".
std::string error_text(int os_error);

}  // namespace vem::core
