#pragma once

// One receiver of change batches.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/watch/fs_change_batch.h"

namespace vem::core::watch {

// Called on a debouncer's thread, possibly under the hub's subscriber lock:
// it must be short and must neither start nor drop a watcher.
using BatchCallback = std::function<void(FsChangeBatch)>;

struct Subscriber {
  std::string workspace_id;    // copied into every batch
  std::filesystem::path root;  // canonical; event paths are made relative to it
  BatchCallback callback;
  std::uint64_t id = 0;  // the hub subscription number; 0 for an own watcher
};

}  // namespace vem::core::watch
