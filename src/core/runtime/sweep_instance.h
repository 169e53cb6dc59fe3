#pragma once

// The sweep's pass over the runtime root: whose each instance directory is,
// whether it is provably stale, and its removal while its lock is held.

#include <filesystem>
#include <string>

#include "core/os/file_lock.h"
#include "core/os/unique_fd.h"
#include "core/runtime/sweep.h"

namespace vem::core::runtime::sweep::detail {

// One classified root entry, with what its removal needs.
struct Examined {
  Finding finding;
  os::UniqueFd dir;
  os::FileLock held;  // the sweep's lock on the instance's lock file
};

Examined classify_instance(int root, const char* name, const std::filesystem::path& entry,
                           const Options& options);

// Removes a stale instance directory while its lock is held: "removed" or
// "not removed: {reason}".
std::string remove_instance(int root, const char* name, int dir);

}  // namespace vem::core::runtime::sweep::detail
