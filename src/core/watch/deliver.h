#pragma once

// Turning one handler call of a debouncer into at most one batch per
// subscriber.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/watch/debounced_event.h"
#include "core/watch/fs_change_batch.h"
#include "core/watch/subscriber.h"

namespace vem::core::watch {

// The batch the events make for one watched root, or nothing when they hold
// nothing for it. Paths outside the root and the root itself are skipped;
// paths inside ".git" only set `git_changed` (for HEAD, index, ORIG_HEAD,
// MERGE_HEAD, FETCH_HEAD and packed-refs directly inside it, and for refs at
// any depth except names ending in ".lock"); the program's own temporary
// files (a last component containing ".vemi-" and ending in ".tmp") are
// skipped; past kMaxBatchPaths distinct paths, or when the backend lost
// events, the batch becomes a rescan without paths.
std::optional<FsChangeBatch> batch_for(std::string_view workspace_id,
                                       const std::filesystem::path& root,
                                       std::span<const DebouncedEvent> events);

// Errors are logged as warnings and deliver nothing; events go to each
// subscriber's callback in list order as that subscriber's batch.
void deliver(std::span<const Subscriber> subscribers, const DebounceResult& result);

}  // namespace vem::core::watch
