#include <algorithm>

#include <fmt/format.h>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"
#include "workbench/search/window_search.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::search {
namespace {

// The number of characters in the first `bytes` bytes of UTF-8 text.
std::size_t open_chars_in(std::string_view text, std::size_t bytes) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool open_char_boundary(std::string_view text, std::size_t at) {
  return at == text.size() ||
         (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

// Whether the stored match still stands at its place in the line.
bool open_match_stands(std::string_view line, const JumpMatch& jump) {
  if (jump.start > jump.end || jump.end > line.size()) {
    // A first match cut at 400 bytes may end past a line that shrank; the
    // prefix test below still needs the start inside the line.
    if (jump.start > line.size() || jump.start > jump.end) return false;
  }
  if (!open_char_boundary(line, jump.start)) return false;
  if (jump.end <= line.size() && !open_char_boundary(line, jump.end)) return false;
  if (jump.end <= line.size() &&
      line.substr(jump.start, jump.end - jump.start) == jump.first_match) {
    return true;
  }
  return jump.start < jump.end && jump.first_match.size() < jump.end - jump.start &&
         line.substr(jump.start).starts_with(jump.first_match);
}

}  // namespace

void WindowSearch::remember_query() {
  if (!panel_.last) return;
  panel_.remember(panel_.last->query);
  if (owner_.open_project_record()) owner_.set_search_history(panel_.history);
}

void WindowSearch::open_search_row(const Row& row, Instant now) {
  remember_query();
  if (row.group >= panel_.results.groups.size()) return;
  const FileGroup& group = panel_.results.groups[row.group];
  if (!group.path_exact || !group.utf8) {
    notify(notify::kInfo, fmt::format("{} cannot be opened: it is not UTF-8.", group.path), now);
    return;
  }
  const std::size_t index = row.kind == Row::Kind::Line ? row.line : 0;
  if (index >= group.lines.size()) return;
  const core::search::LineMatch& line = group.lines[index];
  JumpMatch jump{group.path, line.matched, line.line, 0, 0};
  if (!line.ranges.empty()) {
    jump.start = line.ranges.front().start;
    jump.end = line.ranges.front().end;
  }
  runtime_.jump = std::move(jump);
  const std::string path = group.path;
  if (owner_.documents().get(path) != nullptr) {
    owner_.documents().activate(path);
    search_file_loaded(path, now);
  } else {
    owner_.open_file(path);
  }
}

void WindowSearch::search_file_loaded(const std::string& path, Instant now) {
  if (!runtime_.jump || runtime_.jump->path != path) return;
  const JumpMatch jump = std::move(*runtime_.jump);
  runtime_.jump.reset();
  documents::OpenDocument* document = owner_.documents().get_mut(path);
  if (document == nullptr) return;
  editor::document::Document& text = document->doc;
  const std::size_t lines = text.len_lines();
  const std::size_t wanted = jump.line == 0 ? 0 : jump.line - 1;
  if (wanted < lines) {
    std::string line = text.line_text(wanted);
    if (line.ends_with('\r')) line.pop_back();
    if (open_match_stands(line, jump)) {
      const std::size_t line_start = text.pos_at(wanted, 0);
      const std::size_t end_byte = std::min(jump.end, line.size());
      text.select_range(line_start + open_chars_in(line, jump.start),
                        line_start + open_chars_in(line, end_byte));
      document->reveal = true;
      return;
    }
  }
  text.set_cursor(text.pos_at(std::min(wanted, lines - 1), 0), false);
  document->reveal = true;
  if (FileGroup* group = panel_.results.group_mut(path)) group->note = "changed since the search";
  notify(notify::kInfo,
         fmt::format("{} changed since the search: the match is no longer at line {}. Refresh "
                     "the search.",
                     path, jump.line),
         now);
}

void WindowSearch::search_file_failed(const std::string& path) {
  if (runtime_.jump && runtime_.jump->path == path) runtime_.jump.reset();
}

void WindowSearch::show_find_in_files(bool replace, std::optional<Scope> scope, Instant now) {
  if (!panel_.options_loaded) {
    panel_.options_loaded = true;
    panel_.hidden = owner_.settings().search_hidden;
    panel_.no_ignore = !owner_.settings().search_respect_ignore;
  }
  core::config::LayoutState layout = owner_.layout();
  layout.active_tool = "search";
  layout.sidebar_visible = true;
  owner_.set_layout(std::move(layout), now);
  if (const auto* active = owner_.documents().active_document()) {
    const std::string selected = active->doc.selected_text();
    if (!selected.empty() && selected.find('\n') == std::string::npos && selected.size() <= 500) {
      panel_.query = selected;
    }
  }
  panel_.show_replace = replace;
  if (scope) panel_.scope = std::move(*scope);
  ++panel_.focus_request;
  if (!panel_.query.empty()) run_search(now, true);
}

ScopeChoices WindowSearch::scope_choices() const {
  ScopeChoices choices;
  const documents::Documents& docs = owner_.documents();
  if (const auto* active = docs.active_document()) {
    const auto slash = active->path.rfind('/');
    choices.active_folder =
        slash == std::string::npos ? std::string() : active->path.substr(0, slash);
  }
  choices.any_writable = std::ranges::any_of(
      docs.docs(), [](const documents::OpenDocument& document) { return !document.read_only; });
  return choices;
}

namespace {

// The Explorer's selected entry: the focused row when it is selected, else
// the first selected row; a folder stands for itself, a file for its parent.
std::optional<std::string> explorer_selected_folder(explorer::Explorer& tree) {
  std::vector<explorer::FilterMatch> chosen = tree.selection();
  if (chosen.empty()) return std::nullopt;
  auto entry = chosen.begin();
  if (tree.focus) {
    auto focused = std::ranges::find(chosen, *tree.focus, &explorer::FilterMatch::path);
    if (focused != chosen.end()) entry = focused;
  }
  return entry->is_folder ? entry->path : explorer::parent_dir(entry->path);
}

}  // namespace

void WindowSearch::find_in_directory(std::optional<std::string> folder, bool replace, Instant now) {
  if (!folder) {
    if (explorer::Explorer* tree = owner_.explorer()) folder = explorer_selected_folder(*tree);
  }
  if (!folder) {
    if (const auto* active = owner_.documents().active_document()) {
      folder = explorer::parent_dir(active->path);
    }
  }
  std::optional<Scope> scope;
  if (folder) scope = Scope::in_directory(std::move(*folder));
  show_find_in_files(replace, std::move(scope), now);
}

}  // namespace vem::workbench::search
