#include "core/lsp/watched_files.h"

#include <system_error>

#include "core/lsp/uri.h"

namespace vem::core::lsp {
namespace {

// The part of `path` below `base`, when `path` lies inside it (whole components).
std::optional<std::string> below(const std::filesystem::path& path,
                                 const std::filesystem::path& base) {
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b) {
    if (b->empty()) continue;
    if (p == path.end() || *p != *b) return std::nullopt;
    ++p;
  }
  std::filesystem::path rest;
  for (; p != path.end(); ++p)
    rest /= *p;
  return rest.generic_string();
}

bool watcher_matches(const registration::Watcher& watcher, const std::filesystem::path& absolute) {
  if (watcher.base) {
    const auto rest = below(absolute, *watcher.base);
    return rest && watcher.glob.matches(*rest);
  }
  return watcher.glob.matches(absolute.native());
}

FileChangeType change_type(const std::filesystem::path& absolute, std::string_view relative,
                           const ListedBefore& listed_before) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(absolute, error);
  if (error || !std::filesystem::exists(status)) return FileChangeType::Deleted;
  const auto listed = listed_before ? listed_before(relative) : std::nullopt;
  return listed == false ? FileChangeType::Created : FileChangeType::Changed;
}

}  // namespace

std::vector<std::string> kept_paths(std::span<const std::string> relative_paths) {
  std::vector<std::string> out;
  for (const auto& path : relative_paths) {
    if (path == ".vemi/workspace.json" || path == ".vemi/run.json") continue;
    out.push_back(path);
  }
  return out;
}

std::vector<WatchedChanges> match_watched_files(std::span<const WatchingServer> servers,
                                                std::span<const std::string> relative_paths,
                                                const std::filesystem::path& root,
                                                const ListedBefore& listed_before) {
  std::vector<WatchedChanges> out;
  for (const auto& server : servers)
    out.push_back(WatchedChanges{server.id, {}});
  for (const auto& relative : relative_paths) {
    const auto absolute = root / relative;
    const auto type = change_type(absolute, relative, listed_before);
    const auto bit = static_cast<std::uint8_t>(1u << (static_cast<unsigned>(type) - 1));
    for (std::size_t i = 0; i < servers.size(); ++i) {
      for (const auto& watcher : servers[i].watchers) {
        if ((watcher.kind & bit) == 0 || !watcher_matches(watcher, absolute)) continue;
        out[i].changes.push_back(WatchedChange{uri::from_path(absolute), type});
        break;
      }
    }
  }
  std::erase_if(out, [](const WatchedChanges& entry) { return entry.changes.empty(); });
  return out;
}

std::vector<json::Value> watched_files_params(const std::vector<WatchedChange>& changes) {
  std::vector<json::Value> out;
  for (std::size_t at = 0; at < changes.size(); at += kMaxWatchedChangesPerNotification) {
    json::Array list;
    const auto end = std::min(changes.size(), at + kMaxWatchedChangesPerNotification);
    for (std::size_t i = at; i < end; ++i) {
      json::Object change;
      change.add("type", static_cast<std::uint8_t>(changes[i].type));
      change.add("uri", changes[i].uri);
      list.emplace_back(std::move(change));
    }
    json::Object params;
    params.add("changes", json::Value(std::move(list)));
    out.emplace_back(std::move(params));
  }
  return out;
}

}  // namespace vem::core::lsp
