#pragma once

// Temporary files that a save cut short (the program killed between creating
// the temporary sibling and renaming it) leaves behind. Every writer of the
// program holds an exclusive lock on its temporary file while it writes, so a
// temporary file whose lock is free and that has not changed for a while has
// no writer any more.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace vem::core::workspace {

// How long a temporary file must have stayed unchanged before it may be taken
// for abandoned, beside its free lock.
inline constexpr std::chrono::seconds kStaleTempAge{60};

// True for the names the program's own writers give temporary files:
// ".<name>.vemi-<8 hex>.tmp" (atomic_write) and ".<name>.<pid>.<counter>.tmp"
// (the per-user configuration files). Any other name is never touched.
bool is_own_temp_name(std::string_view name);

// Removes, from `dir` alone (not below it), the regular files with one of the
// program's temporary names whose writer is gone: unchanged for at least
// `min_age` and not locked. Links, folders and other names are left alone;
// failures are logged and skipped. The number of files removed.
std::size_t remove_stale_temp_files(const std::filesystem::path& dir,
                                    std::chrono::seconds min_age = kStaleTempAge);

}  // namespace vem::core::workspace
