#pragma once

// The state of one entry, taken after an operation, so that a later undo can
// tell whether the entry changed since.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/workspace/workspace.h"

namespace vem::core::fileops {

// Nanoseconds since the Unix epoch.
__extension__ typedef unsigned __int128 EpochNanos;

// A folder walk stops after this many entries below it.
inline constexpr std::uint64_t kMaxTreeEntries = 20'000;

struct TreeStamp {
  EpochNanos newest = 0;      // latest modification time of the folder and all below it
  std::uint64_t entries = 0;  // entries below the folder
  std::uint64_t bytes = 0;    // sizes of the entries below that are not folders

  friend bool operator==(const TreeStamp&, const TreeStamp&) = default;
};

struct Identity {
  std::optional<EpochNanos> modified;  // files and links; absent before the epoch
  std::optional<TreeStamp> tree;       // folders; absent after a walk error or too many entries
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;  // the entry's own size; 0 for a folder
  bool is_folder = false;

  friend bool operator==(const Identity&, const Identity&) = default;
};

// The identity of the entry a project path names (links not followed), or
// nothing for a path that does not resolve or cannot be read.
std::optional<Identity> identity(const workspace::Workspace& workspace, std::string_view path);

}  // namespace vem::core::fileops
