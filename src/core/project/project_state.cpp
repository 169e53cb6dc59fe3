#include "core/project/project_state.h"

#include <algorithm>

#include "core/project/names.h"

namespace vem::core::project {
namespace {

constexpr std::size_t kMaxIdLength = 64;

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A Claude Code session id that may be handed to the command line: letters,
// digits and hyphens, not starting with a hyphen that would read as an option.
bool acceptable_session_id(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength || id.front() == '-') return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return is_ascii_alnum(c) || c == '-'; });
}

bool acceptable_profile_id(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return is_hex_digit(c) || c == '-'; });
}

bool removable_terminal(const TerminalState& terminal) {
  if (!valid_rel_path(terminal.cwd)) return true;
  const auto* claude = std::get_if<TerminalKind::Claude>(&terminal.kind.value);
  return claude != nullptr && claude->session_id && !acceptable_session_id(*claude->session_id);
}

template <typename T>
void keep_first(std::vector<T>& items, std::size_t limit) {
  if (items.size() > limit) items.resize(limit);
}

}  // namespace

void clean(ProjectState& state) {
  std::erase_if(state.tabs,
                [](const TabState& tab) { return tab.path.empty() || !valid_rel_path(tab.path); });
  keep_first(state.tabs, kMaxSavedTabs);
  if (state.active_tab &&
      std::none_of(state.tabs.begin(), state.tabs.end(),
                   [&](const TabState& tab) { return tab.path == *state.active_tab; })) {
    state.active_tab.reset();
  }

  std::erase_if(state.terminals, removable_terminal);
  keep_first(state.terminals, kMaxSavedTerminals);
  for (TerminalState& terminal : state.terminals) {
    if (terminal.title) terminal.title = clean_name(*terminal.title);
    if (terminal.profile) {
      if (acceptable_profile_id(terminal.profile->id)) {
        terminal.profile->name = clean_name(terminal.profile->name).value_or("");
      } else {
        terminal.profile.reset();
      }
    }
  }
  // Not shifted when terminals before it were removed: only a range check.
  if (state.active_terminal && *state.active_terminal >= state.terminals.size()) {
    state.active_terminal.reset();
  }
}

Status read_json(const json::Node& node, BookmarkState& out) {
  json::Record record(node, "BookmarkState");
  record.required("path", out.path).required("line", out.line).field("label", out.label);
  return record.finish();
}

Status read_json(const json::Node& node, ExplorerState& out) {
  json::Record record(node, "ExplorerState");
  record.field("expanded", out.expanded).field("selected", out.selected).field("focus", out.focus);
  return record.finish();
}

Status read_json(const json::Node& node, ProjectState& out) {
  json::Record record(node, "ProjectState");
  record.field("version", out.version)
      .field("tabs", out.tabs)
      .field("activeTab", out.active_tab)
      .field("layout", out.layout)
      .field("terminals", out.terminals)
      .field("activeTerminal", out.active_terminal)
      .field("editor", out.editor)
      .field("bookmarks", out.bookmarks)
      .field("explorer", out.explorer)
      .others(out.others);
  return record.finish();
}

json::Value to_json(const BookmarkState& bookmark) {
  json::Object object;
  object.add("path", bookmark.path);
  object.add("line", bookmark.line);
  if (bookmark.label) object.add("label", *bookmark.label);
  return object;
}

json::Value to_json(const ExplorerState& explorer) {
  json::Object object;
  if (!explorer.expanded.empty()) object.add("expanded", explorer.expanded);
  if (!explorer.selected.empty()) object.add("selected", explorer.selected);
  if (explorer.focus) object.add("focus", *explorer.focus);
  return object;
}

json::Value to_json(const ProjectState& state) {
  json::Object object;
  object.add("version", state.version);
  object.add("tabs", state.tabs);
  if (state.active_tab) object.add("activeTab", *state.active_tab);
  if (state.layout) object.add("layout", *state.layout);
  object.add("terminals", state.terminals);
  if (state.active_terminal) object.add("activeTerminal", *state.active_terminal);
  if (state.editor) object.add("editor", *state.editor);
  if (!state.bookmarks.empty()) object.add("bookmarks", state.bookmarks);
  if (state.explorer) object.add("explorer", *state.explorer);
  for (const auto& [key, value] : state.others)
    object.add(key, value);
  return object;
}

}  // namespace vem::core::project
