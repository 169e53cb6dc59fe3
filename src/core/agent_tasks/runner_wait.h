#pragma once

// Waiting for the end of another process that runs an agent task. A runner
// holds an exclusive flock on its lock file in the "agent-runners" folder of
// the configuration folder for its whole life; when the lock is obtained here
// the runner has ended and its lock file is deleted.
//
// The lock path comes from the shared task list, which any local program can
// write, so it is never trusted: only a ".lock" file directly inside this
// configuration folder's own "agent-runners" folder is opened, without
// following a symbolic link at any step, and only the file that was locked is
// deleted.

#include <filesystem>
#include <functional>
#include <memory>

#include "core/agent_tasks/task_file.h"
#include "core/error/core_error.h"
#include "core/process/thread_set.h"

namespace vem::core::agent_tasks {

inline constexpr std::string_view kRunnersFolder = "agent-runners";

// The shape of a runner lock: an absolute path of a ".lock" file in a folder
// named "agent-runners" that is a regular file or no longer exists.
bool is_runner_lock(const std::filesystem::path& path);

// The waits of one owner for runners' ends. Each wait is a thread named
// "vemi-runner-end" that looks at the runner's lock until it can be taken,
// deletes the lock file and calls back. The waits end with their owner:
// those still going are stopped, with no call back, and every thread is
// joined before the destructor returns.
class RunnerWaits {
 public:
  RunnerWaits();
  ~RunnerWaits();
  RunnerWaits(const RunnerWaits&) = delete;
  RunnerWaits& operator=(const RunnerWaits&) = delete;

  // Starts a wait for the runner holding `lock`, then calls `on_end` on the
  // wait's thread. A lock file that is already gone calls `on_end` at once
  // (on that thread). Refused, with nothing opened or deleted and a warning
  // logged, when the path is not a runner lock inside `file`'s own runners
  // folder; a file that cannot be opened (a link among them) or locked ends
  // the thread without calling back. Callable from any thread; `on_end`
  // must not end the owner.
  Status wait_for_end(const TaskFile& file, const std::filesystem::path& lock,
                      std::function<void()> on_end);

  struct Stop;

 private:
  std::shared_ptr<Stop> stop_;
  process::ThreadSet threads_;
};

}  // namespace vem::core::agent_tasks
