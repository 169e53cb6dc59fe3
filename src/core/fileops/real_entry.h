#pragma once

// From a project path to the entry on disk, confined to the project root.

#include <filesystem>
#include <string_view>

#include "core/error/core_error.h"
#include "core/workspace/workspace.h"

namespace vem::core::fileops {

// The absolute path of the entry a project path names, the entry itself not
// followed (a symbolic link stays the link); its parent folders are made
// canonical. Refused: a backslash in the path, the root itself, a path whose
// real place lies outside the root (AccessDenied "{} resolves outside the
// workspace"); a missing entry is NotFound with the project path.
Result<std::filesystem::path> real_entry(const workspace::Workspace& workspace,
                                         std::string_view path);

// The canonical absolute folder a project path names, links followed; it
// must lie inside the root (the root itself included) and be a folder
// (InvalidArgument "{} is not a folder").
Result<std::filesystem::path> real_dir(const workspace::Workspace& workspace,
                                       std::string_view path);

// Both paths name the same entry (links not followed): a second name of it on
// a file system that ignores case, or a second hard link.
bool same_entry(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vem::core::fileops
