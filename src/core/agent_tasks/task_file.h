#pragma once

// The handle on the agent task list: the folder that holds "agent-tasks.json",
// its lock file and the runner locks, and the longest wait for the list's
// cross-process lock. A plain value, copied freely.

#include <chrono>
#include <filesystem>

namespace vem::core::agent_tasks {

struct TaskFile {
  std::filesystem::path folder;
  std::chrono::milliseconds lock_wait{0};
};

}  // namespace vem::core::agent_tasks
