#pragma once

// The model behind the Project Explorer of one window: which folders have
// been listed and what they hold, which are expanded or waiting for a
// listing, what is selected, the active filter, the tracked files the ignore
// rules match, the sort and view settings, and the flat list of visible rows
// the tree view draws.
//
// Plain data owned by the window on the UI thread, never shared and never
// locked. It performs no input or output: an operation that needs folders
// listed or a file opened returns an Effect for the window to carry out.
// Rows are rebuilt lazily: every change sets `stale` and every reader of
// `rows` rebuilds first.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "core/workspace/dir_entry.h"
#include "workbench/explorer/effect.h"
#include "workbench/explorer/entry_order.h"

namespace vem::workbench::explorer {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;
using core::workspace::DirEntry;
using core::workspace::EntryKind;

// Waiting this long after the first change of a burst before listing the
// changed folders again lets the rest of the burst join it.
inline constexpr std::chrono::milliseconds kRefreshDelay{80};
// Folders one Expand All may visit below its root.
inline constexpr std::uint32_t kExpandAllBudget = 500;
// Two typed characters further apart than this start a new type-ahead.
inline constexpr std::chrono::seconds kTypeAheadTimeout{1};

struct FilterMatch {
  std::string path;
  bool is_folder = false;

  friend bool operator==(const FilterMatch&, const FilterMatch&) = default;
};

// A filter result: while the explorer holds one, its rows are the matches and
// their ancestors as a fully opened tree.
struct ExplorerFilter {
  std::string query;  // as typed, trimmed
  std::vector<FilterMatch> matches;
  bool truncated = false;  // the collection stopped at its cap
  bool partial = false;    // the file catalogue was still being built

  friend bool operator==(const ExplorerFilter&, const ExplorerFilter&) = default;
};

struct ExpandAll {
  std::string root;  // where Expand All started
  std::uint32_t budget = kExpandAllBudget;
};

// One visible row.
struct Row {
  std::string name;  // for a compact chain: its deepest folder's name
  std::string path;  // for a compact chain: its deepest folder's path
  bool symlink = false;
  bool ignored = false;  // the effective ignored state
  EntryKind kind = EntryKind::File;
  std::optional<std::string> compact_from;  // a compact chain's topmost folder
  std::size_t depth = 0;                    // 0 for the children of the root
  bool expanded = false;                    // in filter mode: the folder has matching descendants
  bool loading = false;                     // expanded, listing not yet here

  // The text drawn for the row: its name, or for a compact chain the chain
  // below the chain's parent, such as "a/b/c".
  std::string label() const;
};

enum class NavKey { Up, Down, Left, Right, Home, End, PageUp, PageDown, Enter };

// A listing as the listing job answers it: the entries, or the display text
// of the error that kept the folder from being listed.
using ListingResult = std::variant<std::vector<DirEntry>, std::string>;

// What a refresh hands out: the folders to list again now, or the time left
// until the refresh is due.
struct Refresh {
  std::vector<std::string> folders;
  std::optional<Clock::duration> wait;
};

class Explorer {
 public:
  Explorer();

  // --- rows, visibility, filter ---
  void rebuild();
  // The rows, rebuilt first when stale.
  const std::vector<Row>& visible_rows();
  bool ignored_as(const DirEntry& entry, bool inherited) const;
  bool shown_as(const DirEntry& entry, bool ignored) const;
  std::optional<DirEntry> only_folder(const std::string& folder) const;
  void set_filter(std::optional<ExplorerFilter> filter);
  void set_tracked_ignored(std::span<const std::string> paths);
  bool in_ignored_folder(const std::string& path) const;
  // Stores the three sort settings and re-sorts every listing when they change.
  void set_sort(bool folders_first, bool natural, bool case_sensitive);
  // Copies the three view settings; marks the rows stale when one differs.
  void set_view(bool show_hidden, bool show_ignored, bool compact_folders);

  // --- expansion and collapse ---
  bool is_expanded(const std::string& path) const { return expanded.contains(path); }
  Effect toggle(const std::string& folder);
  Effect set_expanded(const std::string& folder, bool expand);
  Effect open_chain(const std::string& folder);
  Effect expand_below(const std::string& path, const std::string& root);
  void collapse_all();
  void forget_subtree(const std::string& path);

  // --- listing and refresh ---
  // Applies one folder's listing; the error text comes back only for the root.
  std::optional<std::string> apply_listing(const std::string& folder, ListingResult result);
  Effect after_listing(const std::string& folder);
  // Starts Expand All at `root`; continue_expand_all drives it as the
  // listings arrive, within its budget.
  Effect expand_all(const std::string& root);
  Effect continue_expand_all(const std::string& folder);
  // Notes a batch of changed paths from the file watcher; `rescan` means the
  // watcher lost track and every listed folder is to be listed again.
  void note_changes(std::span<const std::string> paths, bool rescan,
                    std::span<const std::string> excluded, Instant now);
  Refresh due_refresh(Instant now);
  // Every listed folder, marked pending, for a listing from scratch (Reload,
  // a changed exclusion list).
  std::vector<std::string> relist_all();

  // --- selection, keys, type-ahead ---
  void select(std::optional<std::string> path);
  void select_range(const std::string& target);
  void toggle_selected(const std::string& path);
  void select_all();
  std::optional<std::size_t> selected_index();
  std::vector<FilterMatch> selection();
  Effect activate(const std::string& path);
  std::pair<Effect, std::optional<std::size_t>> key_with(NavKey key, std::size_t page, bool extend);
  // One typed character of type-ahead find: selects the next row whose name
  // begins with what was typed within the time-out; its index, if found.
  std::optional<std::size_t> type_ahead_key(char32_t c, Instant now);

  // --- saved state and reveal ---
  std::vector<std::string> expanded_dirs() const;
  std::vector<std::string> selected_paths() const;
  Effect restore(std::span<const std::string> saved_expanded,
                 std::span<const std::string> saved_selected,
                 const std::optional<std::string>& saved_focus);
  // Expands the path's ancestors, selects it at once and keeps it in
  // `reveal` until take_reveal finds its row (or nothing can bring it).
  Effect reveal_path(const std::string& path);
  std::optional<std::size_t> take_reveal();

  // --- after renames and moves done by the program itself ---
  Effect moved(std::span<const std::pair<std::string, std::string>> moves);

  SortSettings sort_settings() const { return {folders_first, natural_sort, case_sensitive}; }

  // The fields, public as the window and the views read them directly; the
  // operations above keep the invariants: the root is always expanded, each
  // listing stays sorted by the sort settings, and `tracked_ignored` holds
  // the ancestors of each member.
  std::vector<Row> rows;
  std::string type_ahead;
  std::optional<Instant> type_ahead_at;
  std::optional<std::string> focus;
  std::optional<std::string> anchor;
  std::optional<std::string> reveal;
  std::optional<ExplorerFilter> filter;
  std::optional<ExpandAll> expand_all_run;  // the Expand All in progress
  std::optional<Instant> changed_at;
  std::unordered_map<std::string, std::vector<DirEntry>> listings;
  std::unordered_set<std::string> expanded;
  std::unordered_set<std::string> pending;
  std::unordered_set<std::string> selected;
  std::unordered_set<std::string> dirty;
  std::unordered_set<std::string> tracked_ignored;
  bool stale = true;
  bool refresh_all = false;
  bool folders_first = true;
  bool natural_sort = true;
  bool case_sensitive = false;
  bool show_hidden = true;
  bool show_ignored = true;
  bool compact_folders = false;

 private:
  void rebuild_tree();
  void rebuild_filtered();
  std::optional<std::size_t> row_index(const std::string& path) const;
};

}  // namespace vem::workbench::explorer
