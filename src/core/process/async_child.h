#pragma once

// A started child whose pipes and exit are awaited on an Asio executor. The
// handle owns the child: dropping it before the exit was awaited kills the
// child (SIGKILL; with kill_group_on_drop its whole process group) and reaps
// it.

#include <optional>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <sys/types.h>

#include "core/error/core_error.h"
#include "core/process/exit_status.h"
#include "core/process/spawn.h"

namespace vem::core::process {

class AsyncChild {
 public:
  using Pipe = asio::posix::stream_descriptor;

  // Takes over a started child; fails (and kills the child) when the system
  // gives no process descriptor to await its exit with.
  static Result<AsyncChild> adopt(const asio::any_io_executor& executor, SpawnedProcess spawned,
                                  bool kill_group_on_drop);

  ~AsyncChild();
  AsyncChild(AsyncChild&& other) noexcept;
  AsyncChild& operator=(AsyncChild&& other) noexcept;
  AsyncChild(const AsyncChild&) = delete;
  AsyncChild& operator=(const AsyncChild&) = delete;

  pid_t id() const { return pid_; }
  // Each pipe can be taken once; absent when the stream was not piped.
  std::optional<Pipe> take_stdin() { return std::exchange(stdin_, std::nullopt); }
  std::optional<Pipe> take_stdout() { return std::exchange(stdout_, std::nullopt); }
  std::optional<Pipe> take_stderr() { return std::exchange(stderr_, std::nullopt); }

  // SIGKILL to the child itself; nothing once it has been reaped.
  void kill();
  // Completes when the child has ended, without reaping it: until wait()
  // reaps it, its process id and group id stay taken, so its group can still
  // be signalled without hitting a process that took the number over.
  asio::awaitable<Status> ended();

  // Completes when the child has ended, and reaps it.
  asio::awaitable<Result<ExitStatus>> wait();

 private:
  AsyncChild(pid_t pid, Pipe pidfd, bool kill_group_on_drop);
  void abandon();

  pid_t pid_ = 0;
  bool kill_group_on_drop_ = false;
  std::optional<ExitStatus> status_;
  std::optional<Pipe> pidfd_;
  std::optional<Pipe> stdin_;
  std::optional<Pipe> stdout_;
  std::optional<Pipe> stderr_;
};

}  // namespace vem::core::process
