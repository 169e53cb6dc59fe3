#pragma once

// The start-up sequence of the desktop application, run once the command line
// has asked for nothing else.

#include <span>
#include <string>

namespace vem::native {

// Runs the application and returns the process's exit status.
int run_application(std::span<const std::string> args);

}  // namespace vem::native
