#pragma once

// The rename that never replaces anything.

#include <filesystem>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::fileops {

// renameat2 with RENAME_NOREPLACE. An entry at `to` gives CoreError::Io with
// EEXIST. Where the file system refuses the flag, rename_without_flag runs
// instead, which keeps the promise by other means.
Status rename_noreplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The no-replace rename for file systems without the flag. A file or link is
// given its second name with link() (which never replaces) and loses the first
// with unlink(); a folder first claims `to` as an empty folder of its own
// (mkdir never replaces) and then takes its place with rename(), which may
// replace only that empty placeholder. An entry at `to` is EEXIST; where the
// file system cannot make hard links, the rename is refused with that error
// rather than risk replacing.
Status rename_without_flag(const std::filesystem::path& from, const std::filesystem::path& to);

// The error shown for a failed no-replace rename: an existing entry becomes
// InvalidArgument "\"{name}\" appeared there meanwhile.", anything else an I/O
// error.
CoreError exists_error(const CoreError& error, std::string_view name);

// Whether the error is the system's already-exists kind.
bool is_exists_error(const CoreError& error);

}  // namespace vem::core::fileops
