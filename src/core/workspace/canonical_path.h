#pragma once

// Canonical paths and the few path facts every file service needs: the text of
// a path for users and files, and whether one path lies inside another.

#include <filesystem>
#include <string>

#include "core/error/core_error.h"

namespace vem::core::workspace {

// The canonical absolute form of a path: every symbolic link resolved, no "."
// or ".." left. The one way the system makes a path canonical; a failure is
// CoreError::Io with the operating system's text.
Result<std::filesystem::path> canonical_path(const std::filesystem::path& path);

// The path as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

// True when `path` is `root` or lies below it, compared by whole components
// ("/a/bc" is not inside "/a/b"). Both should be canonical.
bool is_within(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace vem::core::workspace
