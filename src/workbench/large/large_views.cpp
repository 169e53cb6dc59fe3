#include "workbench/large/large_views.h"

#include <algorithm>
#include <utility>

#include "core/fileops/project_paths.h"
#include "core/log/log.h"

namespace vem::workbench::large {
namespace {

constexpr std::string_view kTarget = "vem_workbench::large";

using core::large_file::LineIndex;
namespace log = core::log;

bool affected(const std::string& path, const std::vector<std::string>& changed, bool rescan) {
  if (rescan) return true;
  return std::any_of(changed.begin(), changed.end(), [&](const std::string& c) {
    return path == c || (path.starts_with(c) && path.size() > c.size() && path[c.size()] == '/');
  });
}

// The bytes a read of lines from..from + count passes over, from the
// checkpoints around it: the read seeks to the checkpoint at or before
// `from` and stops at the latest at the checkpoint after its last line.
std::uint64_t refill_span(const LineIndex& index, std::uint64_t from, std::uint64_t count) {
  const std::vector<std::uint64_t>& checkpoints = index.checkpoints();
  if (checkpoints.empty()) return index.length();
  const std::uint64_t spacing = core::large_file::kCheckpointSpacing;
  const std::uint64_t start_k = std::min<std::uint64_t>(from / spacing, checkpoints.size() - 1);
  const std::uint64_t end_k = (from + count + spacing - 1) / spacing;
  const std::uint64_t end = end_k < checkpoints.size()
                                ? checkpoints[end_k]
                                : std::max(index.length(), checkpoints.back());
  return end - checkpoints[start_k];
}

}  // namespace

void LargeViews::open(const std::string& path, const LargeContext& context) {
  if (views_.contains(path) || !context.workspace) return;
  core::Result<std::filesystem::path> resolved = context.workspace->resolve(path);
  if (!resolved) return;
  LargeView& view = views_[path];
  view.path = std::move(*resolved);
  start_index(path, view, context);
}

void LargeViews::close(const std::string& path) {
  const auto found = views_.find(path);
  if (found == views_.end()) return;
  if (found->second.cancel) found->second.cancel->store(true);
  views_.erase(found);
}

void LargeViews::rename(std::string_view from, std::string_view to, const LargeContext& context) {
  for (auto& [path, view] : core::fileops::take_rebased(views_, from, to)) {
    // A path that no longer resolves keeps reading the file it had.
    if (context.workspace) {
      if (core::Result<std::filesystem::path> resolved = context.workspace->resolve(path)) {
        view.path = std::move(*resolved);
      }
    }
    if (const auto there = views_.find(path); there != views_.end() && there->second.cancel) {
      there->second.cancel->store(true);
    }
    LargeView& placed = views_.insert_or_assign(path, std::move(view)).first->second;
    // Answers still out name the old path and will find nothing there: a
    // state waiting for its index builds it again, one waiting for lines asks
    // again when the view next wants them.
    if (!placed.error && !placed.index) {
      start_index(path, placed, context);
    } else if (placed.reading) {
      placed.reading = false;
      if (std::optional<std::pair<std::uint64_t, std::uint64_t>> next =
              std::exchange(placed.wanted, {})) {
        load(path, next->first, next->second, context);
      }
    }
  }
}

void LargeViews::clear() {
  for (auto& [path, view] : views_) {
    if (view.cancel) view.cancel->store(true);
  }
  views_.clear();
}

const LargeView* LargeViews::view(const std::string& path) const {
  const auto found = views_.find(path);
  return found == views_.end() ? nullptr : &found->second;
}

void LargeViews::start_index(const std::string& path, LargeView& view,
                             const LargeContext& context) {
  if (view.cancel) view.cancel->store(true);
  view.cancel = std::make_shared<std::atomic<bool>>(false);
  view.build = ++builds_;
  view.index.reset();
  view.stamp.reset();
  view.cache.clear();
  view.cache_first = 0;
  view.reading = false;
  view.wanted.reset();
  const core::Status started = context.starter(
      "vem-large-index", [inbox = context.inbox, epoch = context.epoch, path, file = view.path,
                          cancel = view.cancel, build = view.build] {
        auto result = std::make_unique<LargeIndexed>();
        result->path = path;
        result->build = build;
        // Taken before the first byte is read: any later change shows.
        result->stamp = stamp_of(file);
        core::Result<LineIndex> built = LineIndex::build(file, *cancel);
        if (cancel->load()) return;
        if (built) {
          result->index = std::make_shared<const LineIndex>(std::move(*built));
        } else {
          result->error = built.error().to_string();
        }
        inbox.send(session::Message::seam(session::MessageKind::LargeFileIndexed, epoch,
                                          std::move(result)));
      });
  if (!started) {
    log::warn(kTarget, "cannot index a large file", {log::field("error", started.error())});
  }
}

std::optional<LargeInfo> LargeViews::info(const std::string& path) const {
  const LargeView* found = view(path);
  if (found == nullptr) return std::nullopt;
  LargeInfo info;
  info.error = found->error;
  if (found->index) {
    info.indexed = true;
    info.lines = found->index->lines();
    info.bytes = found->index->length();
  } else if (std::optional<FileStamp> now = stamp_of(found->path)) {
    info.bytes = now->size;
  }
  return info;
}

CachedLines LargeViews::lines(const std::string& path, std::uint64_t first,
                              std::uint64_t count) const {
  const LargeView* found = view(path);
  if (found == nullptr || !found->index) return CachedLines{first, {}};
  const std::uint64_t cache_end = found->cache_first + found->cache.size();
  const std::uint64_t from = std::max(first, found->cache_first);
  const std::uint64_t to = std::min(first + count, cache_end);
  if (from >= to) return CachedLines{first, {}};
  const auto begin = found->cache.begin() + static_cast<std::ptrdiff_t>(from - found->cache_first);
  return CachedLines{
      from, std::vector<std::string>(begin, begin + static_cast<std::ptrdiff_t>(to - from))};
}

bool LargeViews::stale(const LargeView& view) const {
  return !view.stamp || stamp_of(view.path) != view.stamp;
}

bool LargeViews::load(const std::string& path, std::uint64_t first, std::uint64_t count,
                      const LargeContext& context) {
  const auto found = views_.find(path);
  if (found == views_.end() || !found->second.index) return false;
  LargeView& view = found->second;
  const std::uint64_t cache_end = view.cache_first + view.cache.size();
  const bool reload =
      first < view.cache_first || (cache_end < first + count && cache_end < view.index->lines());
  if (!reload) return false;
  if (view.reading) {
    view.wanted.emplace(first, count);
    return false;
  }
  if (stale(view)) {
    log::info(kTarget, "large file changed on disk; indexing it again", {log::field("path", path)});
    start_index(path, view, context);
    return true;
  }
  const std::uint64_t from = first >= kRefillMargin ? first - kRefillMargin : 0;
  const std::uint64_t wanted = count + 2 * kRefillMargin;
  if (refill_span(*view.index, from, wanted) > kSyncRefillBytes) {
    start_read(path, view, from, wanted, context);
    if (view.reading) return false;
  }
  core::Result<std::vector<std::string>> read = view.index->read_lines(view.path, from, wanted);
  if (!read) {
    // The same failure again changes nothing on screen: no new frame for it.
    std::string error = read.error().to_string();
    const bool changed = view.error != error || !view.cache.empty();
    view.error = std::move(error);
    view.cache.clear();
    return changed;
  }
  view.cache = std::move(*read);
  view.cache_first = from;
  return true;
}

void LargeViews::start_read(const std::string& path, LargeView& view, std::uint64_t first,
                            std::uint64_t count, const LargeContext& context) {
  view.reading = true;
  view.wanted.reset();
  const core::Status started = context.starter(
      "vem-large-read", [inbox = context.inbox, epoch = context.epoch, path, file = view.path,
                         index = view.index, stamp = view.stamp, build = view.build, first, count] {
        auto result = std::make_unique<LargeLinesRead>();
        result->path = path;
        result->build = build;
        result->first = first;
        if (stamp_of(file) != stamp) {
          result->stale = true;
        } else if (core::Result<std::vector<std::string>> read =
                       index->read_lines(file, first, count)) {
          result->lines = std::move(*read);
        } else {
          result->error = read.error().to_string();
        }
        inbox.send(session::Message::seam(session::MessageKind::LargeFileIndexed, epoch,
                                          std::move(result)));
      });
  if (!started) {
    // The caller reads on this thread instead.
    log::warn(kTarget, "cannot read large file lines in the background",
              {log::field("error", started.error())});
    view.reading = false;
  }
}

void LargeViews::apply(std::unique_ptr<session::SeamPayload> payload, const LargeContext& context) {
  if (auto* indexed = dynamic_cast<LargeIndexed*>(payload.get())) {
    const auto found = views_.find(indexed->path);
    // A closed tab's result, or one of a build since replaced.
    if (found == views_.end() || found->second.build != indexed->build) return;
    LargeView& view = found->second;
    if (indexed->index) {
      view.index = std::move(indexed->index);
      view.stamp = indexed->stamp;
    } else if (indexed->error) {
      view.error = std::move(indexed->error);
    }
    view.cache.clear();
    view.cache_first = 0;
    return;
  }
  auto* read = dynamic_cast<LargeLinesRead*>(payload.get());
  if (read == nullptr) return;
  const auto found = views_.find(read->path);
  if (found == views_.end() || found->second.build != read->build) return;
  LargeView& view = found->second;
  view.reading = false;
  if (read->stale) {
    log::info(kTarget, "large file changed on disk; indexing it again",
              {log::field("path", read->path)});
    start_index(read->path, view, context);
    return;
  }
  if (read->error) {
    view.error = std::move(read->error);
    view.cache.clear();
  } else {
    view.cache = std::move(read->lines);
    view.cache_first = read->first;
  }
  if (std::optional<std::pair<std::uint64_t, std::uint64_t>> next =
          std::exchange(view.wanted, {})) {
    load(read->path, next->first, next->second, context);
  }
}

void LargeViews::changed(const std::vector<std::string>& paths, bool rescan,
                         const LargeContext& context) {
  for (auto& [path, view] : views_) {
    if (!view.index || !affected(path, paths, rescan) || !stale(view)) continue;
    log::info(kTarget, "large file changed on disk; indexing it again", {log::field("path", path)});
    start_index(path, view, context);
  }
}

}  // namespace vem::workbench::large
