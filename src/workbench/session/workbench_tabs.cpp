// The window's tab and group operations: closing tabs (asking first about
// unsaved documents), splitting, moving and dropping tabs, focusing groups
// and reopening the tab closed last.

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "workbench/documents/bookmarks.h"
#include "workbench/groups/group_views.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

// The name the unsaved-changes question shows for a document.
std::string unsaved_display_name(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

}  // namespace

void Workbench::close_view(std::uint64_t view) {
  close_views({view});
}

void Workbench::close_views(std::vector<std::uint64_t> views) {
  if (views.empty()) return;
  const std::vector<std::string> dirty = documents().last_views_dirty(views);
  if (dirty.empty()) {
    close_views_now(views);
    return;
  }
  // With autosave on, saving writes documents it would write anyway instead
  // of asking; that joins here once saving is part of the window.
  std::vector<std::string> names;
  names.reserve(dirty.size());
  for (const std::string& path : dirty)
    names.push_back(unsaved_display_name(path));
  ask(forms::Dialog::unsaved(names, names.size() == 1 ? "Save" : "Save All"),
      next::CloseViews{std::move(views)});
}

void Workbench::close_views_now(const std::vector<std::uint64_t>& views) {
  documents::Documents& docs = documents();
  for (const std::uint64_t view : views) {
    const std::optional<groups::Tab> tab = groups::tab_of_view(docs.groups(), view);
    if (!tab) continue;
    switch (tab->kind.type) {
      case groups::TabKind::Type::Document:
        if (std::optional<documents::OpenDocument> closed = docs.close_view(view)) {
          document_closed(*closed);
        }
        break;
      case groups::TabKind::Type::Large:
        docs.groups().remove(view);
        if (docs.groups().views_of(tab->kind).empty()) close_large(tab->kind.path);
        break;
      case groups::TabKind::Type::Image:
        docs.groups().remove(view);
        if (docs.groups().views_of(tab->kind).empty()) close_image(tab->kind.path);
        break;
      case groups::TabKind::Type::Git:
      case groups::TabKind::Type::GitHub:
      case groups::TabKind::Type::Tasks:
        // The views behind these tabs are not held by the window yet: only
        // the tab goes.
        docs.groups().remove(view);
        break;
    }
  }
  docs.sync();
}

void Workbench::document_closed(const documents::OpenDocument& document) {
  documents::release_marks(document, stored_bookmarks_, stored_breakpoints_);
}

void Workbench::close_group(std::uint64_t group) {
  documents::Documents& docs = documents();
  const groups::Group* found = docs.groups().group(group);
  if (found == nullptr) return;
  if (found->tabs.empty()) {
    docs.groups().close_group(group);
    docs.sync();
    return;
  }
  close_views(groups::group_views(docs.groups(), group, true));
}

void Workbench::close_other_groups() {
  documents::Documents& docs = documents();
  const std::uint64_t active = docs.groups().active_group_id();
  std::vector<std::uint64_t> views;
  for (const std::uint64_t group : docs.groups().tree().leaves()) {
    if (group == active) continue;
    const std::vector<std::uint64_t> own = groups::group_views(docs.groups(), group, true);
    if (own.empty()) {
      docs.groups().close_group(group);
      continue;
    }
    views.insert(views.end(), own.begin(), own.end());
  }
  docs.sync();
  close_views(std::move(views));
}

void Workbench::close_other_tabs(std::uint64_t view) {
  const groups::EditorGroups& all = documents().groups();
  const std::optional<std::uint64_t> group = all.group_of(view);
  if (!group) return;
  std::vector<std::uint64_t> views;
  for (const groups::Tab& tab : all.group(*group)->tabs) {
    if (!tab.pinned && tab.view != view) views.push_back(tab.view);
  }
  close_views(std::move(views));
}

void Workbench::close_tabs_to_right(std::uint64_t view) {
  const groups::EditorGroups& all = documents().groups();
  const std::optional<std::uint64_t> group = all.group_of(view);
  if (!group) return;
  const groups::Group& found = *all.group(*group);
  const std::optional<std::size_t> index = found.index_of(view);
  if (!index) return;
  std::vector<std::uint64_t> views;
  for (std::size_t i = *index + 1; i < found.tabs.size(); ++i) {
    if (!found.tabs[i].pinned) views.push_back(found.tabs[i].view);
  }
  close_views(std::move(views));
}

void Workbench::close_all_tabs(std::uint64_t group, bool pinned_too) {
  close_views(groups::group_views(documents().groups(), group, pinned_too));
}

void Workbench::focus_group(int step) {
  documents::Documents& docs = documents();
  const std::optional<std::uint64_t> next =
      docs.groups().neighbour(docs.groups().active_group_id(), step);
  if (!next) return;
  docs.groups().activate(*next);
  docs.sync();
}

void Workbench::activate_group(std::uint64_t group) {
  documents::Documents& docs = documents();
  if (docs.groups().active_group_id() == group) return;
  if (!docs.groups().activate(group)) return;
  docs.sync();
}

void Workbench::split_editor(groups::SplitDirection direction) {
  documents::Documents& docs = documents();
  std::optional<std::string> path;
  if (const std::optional<groups::Tab> tab = docs.groups().active_tab();
      tab && tab->kind.type == groups::TabKind::Type::Document) {
    path = tab->kind.path;
  }
  const std::optional<std::uint64_t> fresh =
      docs.groups().split(docs.groups().active_group_id(), direction);
  if (fresh && path) docs.open_in(*path, *fresh);
  docs.sync();
}

void Workbench::move_to_group(int step) {
  documents::Documents& docs = documents();
  groups::EditorGroups& all = docs.groups();
  const std::optional<groups::Tab> moved = all.active_tab();
  if (!moved) return;
  const std::uint64_t own = all.active_group_id();
  std::optional<std::uint64_t> target = all.neighbour(own, step);
  if (!target) {
    if (all.active_group().tabs.size() < 2) return;
    target =
        all.split(own, step > 0 ? groups::SplitDirection::Right : groups::SplitDirection::Left);
    if (!target) return;
  }
  if (const std::optional<std::uint64_t> existing = all.view_in(*target, moved->kind)) {
    docs.close_view(moved->view);
    docs.groups().focus(*existing);
  } else {
    all.move_view(moved->view, *target, std::nullopt);
    all.focus(moved->view);
  }
  docs.sync();
}

void Workbench::open_in_other_group() {
  documents::Documents& docs = documents();
  const std::optional<groups::Tab> tab = docs.groups().active_tab();
  if (!tab || tab->kind.type != groups::TabKind::Type::Document) return;
  if (docs.get(tab->kind.path) == nullptr) return;
  const std::uint64_t own = docs.groups().active_group_id();
  std::optional<std::uint64_t> target = docs.groups().neighbour(own, 1);
  if (!target) target = docs.groups().split(own, groups::SplitDirection::Right);
  if (target) docs.open_in(tab->kind.path, *target);
  docs.sync();
}

void Workbench::drop_tab(std::uint64_t view, std::uint64_t target,
                         std::optional<groups::SplitDirection> direction,
                         std::optional<std::size_t> index) {
  documents::Documents& docs = documents();
  groups::EditorGroups& all = docs.groups();
  const std::optional<groups::Tab> dragged = groups::tab_of_view(all, view);
  if (!dragged) return;
  const std::uint64_t own = *all.group_of(view);
  if (all.group(target) == nullptr) return;
  if (direction) {
    if (target == own && all.group(own)->tabs.size() < 2) return;
    const std::optional<std::uint64_t> fresh = all.split(target, *direction);
    if (!fresh) return;
    target = *fresh;
  }
  const std::optional<std::uint64_t> existing =
      target != own ? all.view_in(target, dragged->kind) : std::nullopt;
  if (existing) {
    docs.close_view(view);
    if (index) docs.groups().move_view(*existing, target, index);
    docs.groups().focus(*existing);
  } else {
    all.move_view(view, target, index);
    all.focus(view);
  }
  docs.sync();
}

void Workbench::reopen_closed_tab() {
  documents::Documents& docs = documents();
  groups::EditorGroups& all = docs.groups();
  while (!all.closed_tabs().empty()) {
    const groups::ClosedTab closed = all.closed_tabs().back();
    all.closed_tabs().pop_back();
    const std::uint64_t target =
        all.group(closed.group) != nullptr ? closed.group : all.active_group_id();
    if (closed.kind.type != groups::TabKind::Type::Document) {
      open_closed_file(closed, target);
      return;
    }
    if (documents::OpenDocument* open = docs.get_mut(closed.kind.path)) {
      open->add_view(all.reopen(closed));
      docs.sync();
      return;
    }
    if (is_project_file(closed.kind.path)) {
      open_closed_file(closed, target);
      return;
    }
  }
}

void Workbench::open_closed_file(const groups::ClosedTab& closed, std::uint64_t target) {
  open_file_in(closed.kind.path, target);
}

void Workbench::toggle_maximized_group() {
  groups::EditorGroups& all = documents().groups();
  if (all.maximized()) {
    all.set_maximized(std::nullopt);
  } else if (all.groups().size() >= 2) {
    all.set_maximized(all.active_group_id());
  }
}

}  // namespace vem::workbench::session
