#pragma once

// One debounced batch of file changes of one watched workspace, as every
// consumer of the file watcher receives it.

#include <cstddef>
#include <string>
#include <vector>

namespace vem::core::watch {

// A batch holds at most this many paths; past it the batch becomes a rescan.
inline constexpr std::size_t kMaxBatchPaths = 512;

struct FsChangeBatch {
  // The id of the workspace whose watcher made the batch (not its root), so a
  // receiver can drop batches of a workspace that is no longer its own.
  std::string workspace_id;
  // Changed paths relative to the watched root, components joined with "/",
  // each once, in the order first seen. Never empty texts, never the root,
  // never inside ".git", never one of the program's own temporary files.
  std::vector<std::string> paths;
  // The receiver must re-read everything it derives from the folder: events
  // were lost or more than kMaxBatchPaths paths changed. `paths` is empty.
  bool rescan = false;
  // A file that describes the git state changed.
  bool git_changed = false;

  friend bool operator==(const FsChangeBatch&, const FsChangeBatch&) = default;
};

}  // namespace vem::core::watch
