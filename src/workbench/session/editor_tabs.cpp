// The Workbench's operations on editor tabs and groups that the editor area's
// tab strips, tab menus and drops end in, and the go-to-line prompt.

#include <algorithm>

#include "workbench/find/goto_line.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

using groups::SplitDirection;
using groups::Tab;
using groups::TabKind;

namespace {

std::optional<Tab> tab_of_view(const groups::EditorGroups& groups, std::uint64_t view) {
  const std::optional<std::uint64_t> group = groups.group_of(view);
  if (!group) return std::nullopt;
  const groups::Group& holder = *groups.group(*group);
  return holder.tabs[*holder.index_of(view)];
}

}  // namespace

void Workbench::activate_tab(std::uint64_t view) {
  documents().activate_view(view);
}

void Workbench::activate_group(std::uint64_t group) {
  groups::EditorGroups& groups = documents().groups();
  const groups::Group* target = groups.group(group);
  if (target == nullptr) return;
  if (target->active) {
    groups.focus(target->tabs[*target->active].view);
  } else if (groups.active_group_id() != group) {
    // A group without tabs becomes active through a split of itself; the
    // groups keep no other way to make it active, and it shows nothing.
    return;
  }
  documents().sync();
}

void Workbench::close_views(const std::vector<std::uint64_t>& views) {
  if (views.empty()) return;
  const std::vector<std::string> dirty = documents().last_views_dirty(views);
  if (dirty.empty()) {
    close_views_now(views);
    return;
  }
  std::vector<std::string> names;
  names.reserve(dirty.size());
  for (const std::string& path : dirty) {
    const std::size_t slash = path.rfind('/');
    names.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
  }
  ask(forms::Dialog::unsaved(names, names.size() == 1 ? "Save" : "Save All"),
      next::CloseViews{views});
}

void Workbench::close_views_now(const std::vector<std::uint64_t>& views) {
  groups::EditorGroups& groups = documents().groups();
  for (std::uint64_t view : views) {
    const std::optional<Tab> tab = tab_of_view(groups, view);
    if (!tab) continue;
    documents().close_view(view);
    if (!groups.views_of(tab->kind).empty()) continue;
    if (tab->kind.type == TabKind::Type::Large) close_large(tab->kind.path);
    if (tab->kind.type == TabKind::Type::Image) close_image(tab->kind.path);
  }
  documents().sync();
}

std::vector<std::uint64_t> Workbench::group_views(std::uint64_t group, bool include_pinned) const {
  std::vector<std::uint64_t> views;
  const groups::Group* holder = documents().groups().group(group);
  if (holder == nullptr) return views;
  for (const Tab& tab : holder->tabs)
    if (include_pinned || !tab.pinned) views.push_back(tab.view);
  return views;
}

void Workbench::close_tabs_to_right(std::uint64_t view) {
  const groups::EditorGroups& groups = documents().groups();
  const std::optional<std::uint64_t> group = groups.group_of(view);
  if (!group) return;
  const groups::Group& holder = *groups.group(*group);
  std::vector<std::uint64_t> right;
  for (std::size_t i = *holder.index_of(view) + 1; i < holder.tabs.size(); ++i)
    if (!holder.tabs[i].pinned) right.push_back(holder.tabs[i].view);
  close_views(right);
}

void Workbench::close_group(std::uint64_t group) {
  groups::EditorGroups& groups = documents().groups();
  if (groups.groups().size() < 2 || groups.group(group) == nullptr) return;
  const std::vector<std::uint64_t> views = group_views(group, true);
  if (views.empty()) {
    groups.remove_group(group);
    documents().sync();
    return;
  }
  close_views(views);
}

void Workbench::drop_tab(std::uint64_t view, std::uint64_t target,
                         std::optional<SplitDirection> direction,
                         std::optional<std::size_t> index) {
  groups::EditorGroups& groups = documents().groups();
  const std::optional<std::uint64_t> source = groups.group_of(view);
  if (!source || groups.group(target) == nullptr) return;
  const std::optional<Tab> tab = tab_of_view(groups, view);
  if (direction) {
    if (target == *source && groups.group(*source)->tabs.size() < 2) return;
    const std::optional<std::uint64_t> fresh = groups.split(target, *direction);
    if (!fresh) return;
    target = *fresh;
  }
  if (target != *source) {
    if (const std::optional<std::uint64_t> same = groups.view_in(target, tab->kind)) {
      close_views_now({view});
      groups.focus(*same);
      groups.prune_empty();
      documents().sync();
      return;
    }
  }
  groups.move_view(view, target, index);
  groups.focus(view);
  groups.prune_empty();
  documents().sync();
}

void Workbench::split_editor(SplitDirection direction) {
  const documents::OpenDocument* active = documents().active_document();
  if (active == nullptr) return;
  const std::string path = active->path;
  groups::EditorGroups& groups = documents().groups();
  const std::optional<std::uint64_t> fresh = groups.split(groups.active_group_id(), direction);
  if (!fresh) return;
  documents().open_in(path, *fresh);
}

void Workbench::move_to_group() {
  groups::EditorGroups& groups = documents().groups();
  const std::optional<Tab> tab = groups.active_tab();
  if (!tab) return;
  const std::uint64_t from = groups.active_group_id();
  std::optional<std::uint64_t> target = groups.neighbour(from, 1);
  if (!target) {
    if (groups.active_group().tabs.size() < 2) return;
    target = groups.split(from, SplitDirection::Right);
    if (!target) return;
  }
  drop_tab(tab->view, *target, std::nullopt, std::nullopt);
}

void Workbench::open_in_other_group() {
  const documents::OpenDocument* active = documents().active_document();
  if (active == nullptr) return;
  const std::string path = active->path;
  groups::EditorGroups& groups = documents().groups();
  std::optional<std::uint64_t> target = groups.neighbour(groups.active_group_id(), 1);
  if (!target) target = groups.split(groups.active_group_id(), SplitDirection::Right);
  if (!target) return;
  documents().open_in(path, *target);
}

bool Workbench::apply_goto_line() {
  if (!goto_line_) return false;
  documents::OpenDocument* document = documents().active_mut();
  if (document == nullptr) return false;
  const std::optional<find::GotoTarget> target = find::parse_goto_line(*goto_line_);
  if (!target) return false;
  const auto [line, column] = document->doc.line_col(document->doc.selection.primary().head);
  std::uint64_t to_line = target->line ? *target->line - 1 : line;
  const std::uint64_t last = document->doc.len_lines() == 0 ? 0 : document->doc.len_lines() - 1;
  to_line = std::min(to_line, last);
  // Without a line and a column the cursor keeps its column.
  const std::uint64_t to_column =
      target->column ? *target->column - 1 : (target->line ? 0 : column);
  std::optional<navigation::Location> here = active_location();
  if (here) navigation_.history().record(*here);
  navigation::Location there;
  there.path = document->path;
  there.line = static_cast<std::uint32_t>(std::min<std::uint64_t>(to_line, UINT32_MAX));
  there.column = static_cast<std::uint32_t>(std::min<std::uint64_t>(to_column, UINT32_MAX));
  there.group = documents().groups().active_group_id();
  navigation::Navigation::place_cursor(navigation_documents_, there);
  goto_line_.reset();
  return true;
}

}  // namespace vem::workbench::session
