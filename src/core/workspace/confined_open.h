#pragma once

// Opening a file for reading only when it really lies inside a root folder,
// whatever symbolic links its path passes through.

#include <filesystem>
#include <string_view>

#include "core/error/core_error.h"
#include "core/os/unique_fd.h"

namespace vem::core::workspace {

// Opens `resolved` (a path below the canonical `root`, as Workspace::resolve
// makes it) read-only. The kernel resolves it beneath the root
// (openat2 with RESOLVE_BENEATH), so checking and opening are one step. A link
// the kernel will not follow beneath the root (an absolute link, or one that
// climbs out) is looked at once more by its canonical path: inside the root it
// is opened beneath the root by that path, outside it is refused with
// AccessDenied "{relative} resolves outside the workspace". Where the kernel
// has no openat2, open_confined_by_realpath decides instead.
Result<os::UniqueFd> open_confined(const std::filesystem::path& root,
                                   const std::filesystem::path& resolved,
                                   std::string_view relative);

// The fallback for kernels without openat2: the canonical path is checked
// against the root and then opened without following a final link. A link in
// a parent folder swapped between the check and the open can still lead out;
// only openat2 closes that gap.
Result<os::UniqueFd> open_confined_by_realpath(const std::filesystem::path& root,
                                               const std::filesystem::path& resolved,
                                               std::string_view relative);

}  // namespace vem::core::workspace
