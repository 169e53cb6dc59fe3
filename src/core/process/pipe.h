#pragma once

// A pipe for a child's standard stream.

#include "core/os/unique_fd.h"

namespace vem::core::process {

// A pipe whose two ends are close-on-exec.
struct Pipe {
  os::UniqueFd read;
  os::UniqueFd write;
};

// Gives the error number on failure.
int make_pipe(Pipe& pipe);

}  // namespace vem::core::process
