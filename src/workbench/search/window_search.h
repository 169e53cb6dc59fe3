#pragma once

// Find and Replace in Files in one window: the search state the window keeps
// between calls, the operations that start, take in and stop searches,
// ripgrep detection, opening results, the query history, and the Replace in
// Files preview, apply and undo. Owned by the Workbench; everything runs on
// the UI thread, and work off it answers through the window's inbox with the
// generation of the request that started it.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "core/config/settings.h"
#include "core/search/engine.h"
#include "core/search/matcher.h"
#include "core/search/path_filter.h"
#include "core/search/replace.h"
#include "core/search/rg_detect.h"
#include "workbench/search/results.h"
#include "workbench/search/search_messages.h"
#include "workbench/session/message.h"
#include "workbench/session/thread_starter.h"

namespace vem::workbench::session {
class Workbench;
}

namespace vem::workbench::search {

using Instant = std::chrono::steady_clock::time_point;
using Delay = std::chrono::steady_clock::duration;

struct RgNotChecked {};
struct RgDetecting {};
struct RgNotAvailable {
  std::string reason;
};
using RgState = std::variant<RgNotChecked, RgDetecting, core::search::rg::Ripgrep, RgNotAvailable>;

// Where the cursor goes once the file opened from a result has loaded.
struct JumpMatch {
  std::string path;
  std::string first_match;
  std::uint64_t line = 0;  // from 1
  std::size_t start = 0;   // bytes within the whole line
  std::size_t end = 0;
};

struct PreviewFile {
  std::optional<std::pair<std::uint64_t, std::uint64_t>> document;  // (id, edit version)
  std::string path;
  std::vector<core::search::replace::Edit> edits;
  std::vector<bool> included;
  std::optional<core::search::replace::FilePlan> plan;
  bool expanded = true;
  bool takes_part() const { return std::ranges::find(included, true) != included.end(); }
};

struct PreviewPlanning {};
struct PreviewReady {};
struct PreviewApplying {};
struct PreviewRefused {
  std::vector<std::pair<std::string, std::string>> files;
};
using PreviewState = std::variant<PreviewPlanning, PreviewReady, PreviewApplying, PreviewRefused>;

struct ReplacePreview {
  std::vector<PreviewFile> files;
  std::vector<std::pair<std::string, std::string>> refused;
  std::vector<std::string> excluded;
  std::string query;
  std::string replacement;
  PreviewState state = PreviewReady{};
  std::uint64_t generation = 0;
};

struct LastReplace {
  std::vector<core::search::replace::Applied> files;
  std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t>>
      documents;  // path, id, version
  bool empty() const { return files.empty() && documents.empty(); }
};

// Previous file contents above this many bytes are not kept for Undo.
inline constexpr std::uint64_t kUndoHeldBytes = 64ULL * 1024 * 1024;
// Live search waits this long after the last edit of the query.
inline constexpr Delay kLiveSearchDelay = std::chrono::milliseconds(300);
// Edited open documents are searched again this long after an edit.
inline constexpr Delay kBufferRefreshDelay = std::chrono::milliseconds(300);
// Result groups arrive expanded only while fewer lines than this are listed.
inline constexpr std::uint64_t kExpandedLines = 5000;

struct Runtime {
  std::optional<core::search::engine::SearchHandle> search;
  std::uint64_t generation = 0;
  std::shared_ptr<std::atomic<std::uint64_t>> batches_in_flight =
      std::make_shared<std::atomic<std::uint64_t>>(0);
  std::map<std::string, std::uint64_t, std::less<>> buffer_versions;
  std::optional<core::search::PathFilter> filter;
  std::optional<core::search::matcher::Matcher> matcher;
  RgState rg = RgNotChecked{};
  bool rerun_after_detect = false;
  bool rerun_remember = false;
  std::optional<Instant> rerun_at;
  // When the open documents edited since they were searched are searched
  // again.
  std::optional<Instant> refresh_at;
  std::optional<JumpMatch> jump;
  std::uint64_t replace_counter = 0;
  std::optional<LastReplace> last_replace;
};

// What the scope menu offers beyond the fixed scopes.
struct ScopeChoices {
  std::optional<std::string> active_folder;  // of the active tab's open document
  bool any_writable = false;                 // an open document is not read-only
};

// What a preview is asked for: every result, or one file or line row.
using ReplaceTarget = std::optional<Row>;

class WindowSearch {
 public:
  explicit WindowSearch(session::Workbench& owner) : owner_(owner) {}
  WindowSearch(const WindowSearch&) = delete;
  WindowSearch& operator=(const WindowSearch&) = delete;

  Panel& panel() { return panel_; }
  const Panel& panel() const { return panel_; }
  Runtime& runtime() { return runtime_; }
  const Runtime& runtime() const { return runtime_; }
  std::optional<ReplacePreview>& preview() { return preview_; }
  const std::optional<ReplacePreview>& preview() const { return preview_; }
  // A replace's write job is out: its answer is still to be applied.
  bool applying() const { return applying_.has_value(); }
  // Starts the detection thread and nothing else (tests replace it).
  void set_thread_starter(session::ThreadStarter starter) { starter_ = std::move(starter); }

  // ---- Find in Files ----
  void run_search(Instant now, bool remember);
  // The scope's project-relative paths (empty: the whole project) or the
  // sentence why the scope has none.
  std::variant<std::vector<std::string>, std::string> scope_paths(const Scope& scope) const;
  bool buffer_in_scope(const std::string& path, const std::set<std::string>* exact,
                       const core::search::PathFilter& filter, bool no_ignore) const;
  void search_event(std::uint64_t generation, core::search::SearchEvent event, Instant now);
  void search_buffers(std::uint64_t generation,
                      std::vector<std::pair<core::search::FileMatches, std::uint64_t>> files);
  void cancel_search();
  void search_query_changed(Instant now);
  std::vector<std::string> search_excludes() const;
  ScopeChoices scope_choices() const;

  // ---- ripgrep ----
  void detect_ripgrep();
  void ripgrep_detected(const std::string& configured, core::search::rg::Detected result,
                        Instant now);

  // ---- results, the panel and the history ----
  void remember_query();
  void open_search_row(const Row& row, Instant now);
  void search_file_loaded(const std::string& path, Instant now);
  void search_file_failed(const std::string& path);
  void show_find_in_files(bool replace, std::optional<Scope> scope, Instant now);
  void find_in_directory(std::optional<std::string> folder, bool replace, Instant now);
  void search_settings_changed(const core::config::Settings& before,
                               const core::config::Settings& after);

  // ---- Replace in Files ----
  void preview_replace(ReplaceTarget target, Instant now);
  void replace_planned(std::uint64_t generation,
                       std::vector<std::pair<std::string, core::search::replace::Planned>> files);
  void apply_replace(Instant now);
  void replace_applied(std::uint64_t generation, WriteOutcome outcome, Instant now);
  void undo_replace(Instant now);
  void report_undo(core::search::replace::ApplyReport report, std::size_t undone,
                   std::vector<std::string> left, Instant now);
  // Closing the preview; refused (false) while its replace is being applied.
  bool close_preview();
  bool can_undo() const { return runtime_.last_replace && !runtime_.last_replace->empty(); }

  // ---- the window ----
  // Handles the search kinds of message; false for any other kind.
  bool handle(session::Message& message, Instant now);
  // Once per frame: a due live search, edited open documents searched again,
  // and the project's coming and going.
  std::optional<Delay> tick(Instant now);

 private:
  void end_search_with(core::search::Outcome outcome);
  std::optional<Delay> refresh_edited_documents(Instant now);
  void notify(std::uint8_t level, const std::string& text, Instant now);
  std::uint64_t max_file_bytes() const;

  session::Workbench& owner_;
  Panel panel_;
  Runtime runtime_;
  std::optional<ReplacePreview> preview_;
  // The preview whose write job is out, kept until its answer is applied even
  // when the shown preview was replaced meanwhile.
  std::optional<ReplacePreview> applying_;
  session::ThreadStarter starter_ = session::default_thread_starter();
  std::optional<std::uint64_t> seen_epoch_;
};

}  // namespace vem::workbench::search
