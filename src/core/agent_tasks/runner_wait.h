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

#include "core/agent_tasks/task_file.h"
#include "core/error/core_error.h"

namespace vem::core::agent_tasks {

inline constexpr std::string_view kRunnersFolder = "agent-runners";

// The shape of a runner lock: an absolute path of a ".lock" file in a folder
// named "agent-runners" that is a regular file or no longer exists.
bool is_runner_lock(const std::filesystem::path& path);

// Starts a thread named "vemi-runner-end" that waits until the runner's lock
// can be taken, deletes the lock file and calls `on_end`. A lock file that is
// already gone calls `on_end` at once (on that thread). Refused, with nothing
// opened or deleted and a warning logged, when the path is not a runner lock
// inside `file`'s own runners folder; a file that cannot be opened (a link
// among them) or locked ends the thread without calling back.
Status wait_for_runner_end(const TaskFile& file, const std::filesystem::path& lock,
                           std::function<void()> on_end);

}  // namespace vem::core::agent_tasks
