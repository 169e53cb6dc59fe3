#pragma once

// A started child read with blocking calls on the caller's own threads. The
// handle owns the child: dropping it before the child was waited for kills
// the child (SIGKILL) and reaps it, so no process or zombie is left behind.

#include <expected>
#include <optional>
#include <utility>

#include <sys/types.h>

#include "core/error/core_error.h"
#include "core/process/exit_status.h"
#include "core/process/spawn.h"

namespace vem::core::process {

class Child {
 public:
  explicit Child(SpawnedProcess spawned);
  ~Child();
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t id() const { return pid_; }
  os::UniqueFd take_stdin() { return std::move(stdin_); }
  os::UniqueFd take_stdout() { return std::move(stdout_); }
  os::UniqueFd take_stderr() { return std::move(stderr_); }

  // SIGKILL to the child itself; nothing once it has been waited for.
  Status kill();
  // Blocks until the child has ended and reaps it; later calls give the same status.
  Result<ExitStatus> wait();

 private:
  void abandon();

  pid_t pid_ = 0;
  std::optional<ExitStatus> status_;
  os::UniqueFd stdin_;
  os::UniqueFd stdout_;
  os::UniqueFd stderr_;
};

// Reaps a child, repeating the wait when a signal interrupts it. Gives the
// wait status or the system's error.
Result<int> reap(pid_t pid);

}  // namespace vem::core::process
