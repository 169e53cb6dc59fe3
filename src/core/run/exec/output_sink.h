#pragma once

// The receiver of a captured run's output and end.

#include <string_view>

#include "core/os/unique_fd.h"
#include "core/run/exec/process_to_start.h"

namespace vem::core::run::exec {

// Both operations are called on the run's pump thread, and nowhere else:
// output with each chunk exactly as read from a pipe (chunks of one stream in
// order), then exited exactly once, after the last output.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void output(Stream stream, std::string_view bytes) = 0;
  virtual void exited(ExitInfo exit) = 0;
};

// Protocol mode only: the program's standard input and standard output,
// owned by the caller.
struct ProtocolPipes {
  os::UniqueFd writer;
  os::UniqueFd reader;
};

}  // namespace vem::core::run::exec
