#include "core/project/project_state.h"

#include <algorithm>

#include "core/json/fields.h"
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

template <json::RecordOf<BookmarkState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("path", self.path, json::Key::Required);
  visit("line", self.line, json::Key::Required);
  visit("label", self.label, json::Key::OmitEmpty);
}

template <json::RecordOf<ExplorerState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("expanded", self.expanded, json::Key::OmitEmpty);
  visit("selected", self.selected, json::Key::OmitEmpty);
  visit("focus", self.focus, json::Key::OmitEmpty);
}

Status read_json(const json::Node& node, BookmarkState& out) {
  return json::read_fields(node, out, "BookmarkState");
}

Status read_json(const json::Node& node, ExplorerState& out) {
  return json::read_fields(node, out, "ExplorerState");
}

template <json::RecordOf<ProjectState> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("version", self.version);
  visit("tabs", self.tabs);
  visit("activeTab", self.active_tab, json::Key::OmitEmpty);
  visit("layout", self.layout, json::Key::OmitEmpty);
  visit("terminals", self.terminals);
  visit("activeTerminal", self.active_terminal, json::Key::OmitEmpty);
  visit("editor", self.editor, json::Key::OmitEmpty);
  visit("bookmarks", self.bookmarks, json::Key::OmitEmpty);
  visit("explorer", self.explorer, json::Key::OmitEmpty);
  visit("", self.others, json::Key::Others);
}

Status read_json(const json::Node& node, ProjectState& out) {
  return json::read_fields(node, out, "ProjectState");
}

json::Value to_json(const BookmarkState& bookmark) {
  return json::write_fields(bookmark);
}

json::Value to_json(const ExplorerState& explorer) {
  return json::write_fields(explorer);
}

json::Value to_json(const ProjectState& state) {
  return json::write_fields(state);
}

}  // namespace vem::core::project
