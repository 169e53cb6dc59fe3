#include "workbench/navigation/navigation.h"

#include <string>

namespace vem::workbench::navigation {

using groups::EditorGroups;
using groups::TabKind;

std::optional<Location> Navigation::active_location(NavigationDocuments& documents) {
  EditorGroups& groups = documents.groups();
  const std::optional<groups::Tab> tab = groups.active_tab();
  if (!tab || tab->kind.type != TabKind::Type::Document) return std::nullopt;
  CursorDocument* open = documents.document(tab->kind.path);
  if (open == nullptr || open->read_only()) return std::nullopt;
  const editor::document::Document& text = open->text();
  const auto [line, column] = text.line_col(text.selection.primary().head);
  return Location{tab->kind.path, static_cast<std::uint32_t>(line),
                  static_cast<std::uint32_t>(column), groups.active_group().id,
                  open->scroll_line()};
}

void Navigation::place_cursor(NavigationDocuments& documents, const Location& location) {
  if (documents.active_path() != location.path) return;
  CursorDocument* open = documents.document(location.path);
  if (open == nullptr) return;
  editor::document::Document& text = open->text();
  const std::size_t pos = text.pos_at(location.line, location.column);
  text.set_selection(editor::selection::Selection({editor::selection::Range::cursor(pos)}, 0));
  open->reveal_cursor();
  // The line the cursor landed on: the place may lie past the end of the text.
  const std::size_t line = text.line_col(pos).first;
  editor::folding::Folds& folds = open->folds();
  for (const editor::folding::CollapsedRegion& region : folds.regions()) {
    if (region.start < line && line <= region.end) {
      folds.unfold(region.start);
      break;
    }
  }
  open->note_changed();
}

void Navigation::place_pending(NavigationDocuments& documents, std::string_view path) {
  if (!pending_ || pending_->path != path) return;
  const Location location = std::move(*pending_);
  pending_.reset();
  documents.activate(location.path);
  place_cursor(documents, location);
}

void Navigation::go_to_location(NavigationDocuments& documents, const Location& location) {
  EditorGroups& groups = documents.groups();
  if (documents.document(location.path) != nullptr) {
    const TabKind kind = TabKind::document(location.path);
    std::optional<std::uint64_t> view = groups.view_in(location.group, kind);
    if (!view) view = groups.view_in(groups.active_group().id, kind);
    if (!view) {
      const std::vector<std::uint64_t> any = groups.views_of(kind);
      if (!any.empty()) view = any.front();
    }
    if (view) {
      groups.focus(*view);
      documents.sync();
    } else {
      documents.activate(location.path);
    }
    place_cursor(documents, location);
    return;
  }
  if (documents.is_project_file(location.path)) {
    pending_ = location;
    const std::uint64_t group =
        groups.group(location.group) != nullptr ? location.group : groups.active_group().id;
    documents.open_file_in(location.path, group);
    return;
  }
  history_.forget(location.path);
}

void Navigation::navigate_back(NavigationDocuments& documents) {
  if (std::optional<Location> to = history_.back(active_location(documents))) {
    go_to_location(documents, *to);
  }
}

void Navigation::navigate_forward(NavigationDocuments& documents) {
  if (std::optional<Location> to = history_.forward(active_location(documents))) {
    go_to_location(documents, *to);
  }
}

void Navigation::go_to_last_edit(NavigationDocuments& documents) {
  if (!history_.last_edit()) return;
  const std::optional<Location> here = active_location(documents);
  const Location target = *history_.last_edit();
  if (here && here->path == target.path && here->line == target.line) return;
  if (here) history_.record(*here);
  go_to_location(documents, target);
}

}  // namespace vem::workbench::navigation
