#pragma once

// The saved view state of a project's window, the content of ".vemi/workspace.json":
// open tabs, tool-window layout, terminals, editor groups, bookmarks and the
// explorer. Top-level keys the program does not know are kept and written
// back, so that another version's additions survive a save; keys a nested
// record does not know are dropped.
//
// A state is plain data: copies are complete and independent, and equality
// tells exactly whether two states would be written differently.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/app_state.h"
#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/value.h"
#include "core/project/editor_layout.h"

namespace vem::core::project {

struct BookmarkState {
  std::string path;        // required; relative to the project root
  std::uint32_t line = 0;  // required; counted from 0
  std::optional<std::string> label;

  friend bool operator==(const BookmarkState&, const BookmarkState&) = default;
};

struct ExplorerState {
  std::vector<std::string> expanded;  // folders, relative paths with "/"
  std::vector<std::string> selected;
  std::optional<std::string> focus;  // the current entry, anchor of the selection

  friend bool operator==(const ExplorerState&, const ExplorerState&) = default;
};

// The default state: version 1, nothing open, every optional part absent.
struct ProjectState {
  std::uint32_t version = 1;  // never acted on; written back as read
  std::vector<TabState> tabs;
  std::optional<std::string> active_tab;  // the path of one of the tabs
  std::optional<config::LayoutState> layout;
  std::vector<TerminalState> terminals;
  std::optional<std::uint64_t> active_terminal;  // position in terminals
  std::optional<EditorLayoutState> editor;
  std::vector<BookmarkState> bookmarks;
  std::optional<ExplorerState> explorer;
  json::OtherKeys others;  // unknown top-level keys, written after the known ones

  friend bool operator==(const ProjectState&, const ProjectState&) = default;
};

// What the saved state may hold after cleaning.
inline constexpr std::size_t kMaxSavedTabs = 100;
inline constexpr std::size_t kMaxSavedTerminals = 100;

// Removes what a state read from a file may not hand to the window: tabs whose
// path is empty or not a valid relative path (then keeps the first 100), an
// active tab that is no remaining tab, terminals whose cwd is not a valid
// relative path or whose Claude Code session id is malformed (then the first
// 100), profile references with a malformed id, an active terminal out of
// range. Titles and profile names are cleaned with clean_name. Never fails.
void clean(ProjectState& state);

Status read_json(const json::Node& node, BookmarkState& out);
Status read_json(const json::Node& node, ExplorerState& out);
Status read_json(const json::Node& node, ProjectState& out);

json::Value to_json(const BookmarkState& bookmark);
json::Value to_json(const ExplorerState& explorer);
json::Value to_json(const ProjectState& state);

}  // namespace vem::core::project
