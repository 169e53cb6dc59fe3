#include "core/watch/deliver.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/log/log.h"
#include "core/watch/log_target.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::watch {
namespace {

// The components of `path` below `root` as text, or nothing when the path
// does not lie at or below the root. Whole components are compared.
std::optional<std::vector<std::string>> components_below(const std::filesystem::path& root,
                                                         const std::filesystem::path& path) {
  auto at = path.begin();
  for (const auto& part : root) {
    if (part.empty()) continue;  // a trailing separator of the root
    if (at == path.end() || *at != part) return std::nullopt;
    ++at;
  }
  std::vector<std::string> parts;
  for (; at != path.end(); ++at) {
    if (at->empty() || *at == ".") continue;
    parts.push_back(workspace::path_text(*at));
  }
  return parts;
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Whether a path inside ".git" (its components, ".git" first) changes what
// git reports.
bool changes_git_state(const std::vector<std::string>& parts) {
  if (parts.size() < 2) return false;
  static constexpr std::array<std::string_view, 6> kStateFiles = {
      "HEAD", "index", "ORIG_HEAD", "MERGE_HEAD", "FETCH_HEAD", "packed-refs"};
  if (parts.size() == 2 &&
      std::find(kStateFiles.begin(), kStateFiles.end(), parts[1]) != kStateFiles.end()) {
    return true;
  }
  return parts[1] == "refs" && !ends_with(parts.back(), ".lock");
}

bool is_own_temporary(std::string_view name) {
  return name.find(".vemi-") != std::string_view::npos && ends_with(name, ".tmp");
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += '/';
    text += part;
  }
  return text;
}

}  // namespace

std::optional<FsChangeBatch> batch_for(std::string_view workspace_id,
                                       const std::filesystem::path& root,
                                       std::span<const DebouncedEvent> events) {
  FsChangeBatch batch;
  batch.workspace_id = std::string(workspace_id);
  for (const auto& event : events) {
    if (event.need_rescan) batch.rescan = true;
    for (const auto& path : event.paths) {
      auto parts = components_below(root, path);
      if (!parts || parts->empty()) continue;
      if (parts->front() == ".git") {
        if (changes_git_state(*parts)) batch.git_changed = true;
        continue;
      }
      if (is_own_temporary(parts->back())) continue;
      if (batch.rescan) continue;
      std::string text = joined(*parts);
      if (std::find(batch.paths.begin(), batch.paths.end(), text) != batch.paths.end()) continue;
      if (batch.paths.size() >= kMaxBatchPaths) {
        batch.rescan = true;
        continue;
      }
      batch.paths.push_back(std::move(text));
    }
  }
  if (batch.rescan) batch.paths.clear();
  if (!batch.rescan && !batch.git_changed && batch.paths.empty()) return std::nullopt;
  return batch;
}

void deliver(std::span<const Subscriber> subscribers, const DebounceResult& result) {
  if (const auto* failed = std::get_if<DebounceErrors>(&result)) {
    for (const auto& error : failed->errors) {
      log::warn(kLogTarget, "filesystem watch error", {log::field("error", error)});
    }
    return;
  }
  const auto& events = std::get<std::vector<DebouncedEvent>>(result);
  for (const auto& subscriber : subscribers) {
    auto batch = batch_for(subscriber.workspace_id, subscriber.root, events);
    if (batch && subscriber.callback) subscriber.callback(std::move(*batch));
  }
}

}  // namespace vem::core::watch
