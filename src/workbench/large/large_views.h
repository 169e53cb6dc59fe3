#pragma once

// The window's side of the read-only large-file tabs: per tab path, the line
// index built on a thread of its own ("vem-large-index") and a cache of the
// lines around the visible ones. Owned by the Workbench on the UI thread.
//
// Two faults of the plain design are mended here:
// - The file may change on disk after it was indexed. Its size and
//   modification time are kept with the index and compared before lines are
//   read (and when the watcher reports the path); a changed file is indexed
//   again instead of being read at offsets that no longer fit.
// - A refill whose lines span more than kSyncRefillBytes is read on a thread
//   of its own ("vem-large-read") rather than on the UI thread; its lines
//   arrive as a message and the view shows them on the next frame.
//
// Reading is split from the query: the view draws what the cache holds
// (`lines`) and records the range it shows; the controller asks for that
// range after the pass (`load`), so drawing never changes the Workbench.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/large_file/line_index.h"
#include "core/workspace/workspace.h"
#include "workbench/large/file_stamp.h"
#include "workbench/session/inbox.h"
#include "workbench/session/message.h"
#include "workbench/session/thread_starter.h"

namespace vem::workbench::large {

// A refill starts this many lines above the wanted range and reads twice as
// many beyond its length, so ordinary scrolling reads from disk rarely.
inline constexpr std::uint64_t kRefillMargin = 300;
// Refills estimated (from the index's checkpoints) to span more bytes than
// this are read off the UI thread.
inline constexpr std::uint64_t kSyncRefillBytes = 1 << 20;

struct LargeView {
  std::filesystem::path path;  // absolute, resolved when the tab opened
  std::vector<std::string> cache;
  std::uint64_t cache_first = 0;
  std::optional<std::string> error;  // once set it stays while the state lives
  std::shared_ptr<std::atomic<bool>> cancel;
  std::shared_ptr<const core::large_file::LineIndex> index;
  std::optional<FileStamp> stamp;  // the file when the index was started
  std::uint64_t build = 0;         // which index build the state waits for
  // A read off the UI thread is running; `wanted` is the newest range asked
  // for meanwhile, read next when the running read does not cover it.
  bool reading = false;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> wanted;
};

struct LargeInfo {
  bool indexed = false;
  std::uint64_t lines = 0;  // meaningful only when indexed
  std::optional<std::string> error;
  std::uint64_t bytes = 0;
};

// The cached part of a wanted range: `lines` start at line `first`.
struct CachedLines {
  std::uint64_t first = 0;
  std::vector<std::string> lines;
};

// The payloads of the LargeFileIndexed message kind: a finished index build,
// or the lines of a read made off the UI thread.
struct LargeIndexed final : session::SeamPayload {
  std::string path;  // as the tab carries it
  std::uint64_t build = 0;
  std::shared_ptr<const core::large_file::LineIndex> index;
  std::optional<FileStamp> stamp;
  std::optional<std::string> error;
};
struct LargeLinesRead final : session::SeamPayload {
  std::string path;
  std::uint64_t build = 0;
  std::uint64_t first = 0;
  std::vector<std::string> lines;
  std::optional<std::string> error;
  bool stale = false;  // the file changed since it was indexed: nothing was read
};

// What starting work needs from the window.
struct LargeContext {
  std::shared_ptr<const core::workspace::Workspace> workspace;  // none: no project
  session::Inbox inbox;
  std::uint64_t epoch = 0;
  session::ThreadStarter starter;
};

class LargeViews {
 public:
  // Creates the path's state and starts indexing, unless it has one, there
  // is no project, or the workspace refuses the path.
  void open(const std::string& path, const LargeContext& context);
  // The last tab of the path closed: its build is cancelled.
  void close(const std::string& path);
  void clear();
  bool contains(const std::string& path) const { return views_.contains(path); }
  // The window's own file operation renamed or moved `from` to `to`: the
  // states of paths at or below it go along (replacing any at the new path)
  // and read their file through the new path.
  void rename(std::string_view from, std::string_view to, const LargeContext& context);

  std::optional<LargeInfo> info(const std::string& path) const;
  // The cached lines of first..first + count, from the cache alone.
  CachedLines lines(const std::string& path, std::uint64_t first, std::uint64_t count) const;
  // Makes the cache cover first..first + count: reads now, or starts a read
  // off the UI thread for a large refill. True when the cache changed now.
  bool load(const std::string& path, std::uint64_t first, std::uint64_t count,
            const LargeContext& context);

  // Applies a LargeFileIndexed payload.
  void apply(std::unique_ptr<session::SeamPayload> payload, const LargeContext& context);
  // The watcher reported changes: paths whose file changed are indexed again.
  void changed(const std::vector<std::string>& paths, bool rescan, const LargeContext& context);

  const LargeView* view(const std::string& path) const;

 private:
  void start_index(const std::string& path, LargeView& view, const LargeContext& context);
  void start_read(const std::string& path, LargeView& view, std::uint64_t first,
                  std::uint64_t count, const LargeContext& context);
  bool stale(const LargeView& view) const;

  std::map<std::string, LargeView> views_;
  std::uint64_t builds_ = 0;
};

}  // namespace vem::workbench::large
