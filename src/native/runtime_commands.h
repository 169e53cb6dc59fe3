#pragma once

// The runtime maintenance commands, run when the first argument names them:
//   vemi --runtime-status [--json]          lists, changes nothing; status 0
//   vemi --runtime-clean [--json] [--yes]   lists, asks, removes what is
//                                           verified stale; status 0, 1 or 2
// They run before anything else of the program: no logging, no window and no
// runtime instance of their own, so no entry they find is their own.

#include <span>
#include <string>

namespace vem::native {

// Both get every argument after the program name, the command word first.
int runtime_status(std::span<const std::string> args);
int runtime_clean(std::span<const std::string> args);

}  // namespace vem::native
