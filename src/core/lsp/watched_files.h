#pragma once

// File watcher changes for the servers that registered file watchers. The
// window's I/O worker runs match_watched_files on a batch (away from the UI
// thread) and the window sends the result as "workspace/didChangeWatchedFiles"
// notifications.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/registration.h"

namespace vem::core::lsp {

inline constexpr std::size_t kMaxWatchedChangesPerNotification = 1000;

// The protocol's file change types.
enum class FileChangeType : std::uint8_t { Created = 1, Changed = 2, Deleted = 3 };

struct WatchingServer {
  std::uint64_t id = 0;
  std::vector<registration::Watcher> watchers;  // in registration order
};

struct WatchedChange {
  std::string uri;
  FileChangeType type = FileChangeType::Changed;
};

struct WatchedChanges {
  std::uint64_t server = 0;
  std::vector<WatchedChange> changes;
};

// Whether the project's file catalog listed a project-relative path before
// the batch: true or false when the catalog tracks such a path, nothing when
// it cannot tell (no catalog, or a path it does not track, such as an ignored
// or hidden file).
using ListedBefore = std::function<std::optional<bool>(std::string_view relative)>;

// The batch's paths without the program's own state files in ".vemi".
std::vector<std::string> kept_paths(std::span<const std::string> relative_paths);

// The changes each server's watchers match, servers without any left out. A
// path that no longer exists is deleted; an existing path is created only
// when the catalog tracks such a path and did not list it, and changed
// otherwise, so that a file that existed before is never announced as new.
std::vector<WatchedChanges> match_watched_files(std::span<const WatchingServer> servers,
                                                std::span<const std::string> relative_paths,
                                                const std::filesystem::path& root,
                                                const ListedBefore& listed_before);

// The params of the notifications for one server, at most 1000 changes each.
std::vector<json::Value> watched_files_params(const std::vector<WatchedChange>& changes);

}  // namespace vem::core::lsp
