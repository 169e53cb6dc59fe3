#pragma once

// Programs of the executable that the first argument names by its exact bytes:
// the auxiliary modes that other processes start (the hook relay, the run
// guard, the claude shim, the MCP bridge) and, after them, the runtime
// maintenance commands. One of them runs instead of the desktop application,
// with no logging set up, and its result is the process's exit status. A
// mode word in any later position is only an unknown option.

#include <span>
#include <string>
#include <string_view>

namespace vem::native {

struct FirstArgumentProgram {
  std::string_view word;
  // Gets every argument after the program name, the word included.
  int (*run)(std::span<const std::string> args);
};

// The program the first argument names, or nullptr.
const FirstArgumentProgram* first_argument_program(std::span<const std::string> args);

}  // namespace vem::native
