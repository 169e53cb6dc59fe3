#pragma once

// The cross-process lock of one per-user file: an exclusive flock on a lock
// file beside it, so that two processes that read, change and write the same
// file take turns instead of losing each other's change.

#include <chrono>
#include <filesystem>
#include <string>

#include "core/error/core_error.h"
#include "core/os/file_lock.h"

namespace vem::core::config {

// Takes the lock on `lock_file` (created when missing; a link or anything but
// a regular file in its place is refused). Polls rather than blocks, so that a
// process stuck while it holds the lock cannot freeze a window: after `wait`
// the attempt fails with CoreError::Other carrying `busy_message`.
Result<os::FileLock> acquire_file_lock(const std::filesystem::path& lock_file,
                                       std::chrono::milliseconds wait, std::string busy_message);

}  // namespace vem::core::config
