#include "workbench/groups/editor_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/fileops/project_paths.h"
#include "workbench/groups/view_id.h"

namespace vem::workbench::groups {

EditorGroups::EditorGroups() : groups_{Group{1, {}, std::nullopt}}, tree_(Node::leaf(1)) {}

const Group& EditorGroups::active_group() const {
  for (const Group& group : groups_) {
    if (group.id == active_) return group;
  }
  if (groups_.empty()) {
    std::fputs("editor groups: there is always a group\n", stderr);
    std::abort();
  }
  return groups_.front();
}

std::optional<Tab> EditorGroups::active_tab() const {
  const Group& group = active_group();
  if (!group.active || *group.active >= group.tabs.size()) return std::nullopt;
  return group.tabs[*group.active];
}

const Group* EditorGroups::group(std::uint64_t id) const {
  for (const Group& group : groups_) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

Group* EditorGroups::find_group(std::uint64_t id) {
  for (Group& group : groups_) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

std::optional<std::pair<Group*, std::size_t>> EditorGroups::find_view(std::uint64_t view) {
  for (Group& group : groups_) {
    if (std::optional<std::size_t> index = group.index_of(view)) return std::pair{&group, *index};
  }
  return std::nullopt;
}

std::vector<std::pair<std::uint64_t, Tab>> EditorGroups::tabs() const {
  std::vector<std::pair<std::uint64_t, Tab>> out;
  for (const Group& group : groups_) {
    for (const Tab& tab : group.tabs)
      out.emplace_back(group.id, tab);
  }
  return out;
}

std::vector<std::uint64_t> EditorGroups::views_of(const TabKind& kind) const {
  std::vector<std::uint64_t> out;
  for (const Group& group : groups_) {
    for (const Tab& tab : group.tabs) {
      if (tab.kind == kind) out.push_back(tab.view);
    }
  }
  return out;
}

std::optional<std::uint64_t> EditorGroups::view_in(std::uint64_t id, const TabKind& kind) const {
  const Group* found = group(id);
  if (found == nullptr) return std::nullopt;
  for (const Tab& tab : found->tabs) {
    if (tab.kind == kind) return tab.view;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> EditorGroups::group_of(std::uint64_t view) const {
  for (const Group& group : groups_) {
    if (group.index_of(view)) return group.id;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> EditorGroups::neighbour(std::uint64_t id, int step) const {
  const std::vector<std::uint64_t> leaves = tree_.leaves();
  const auto n = static_cast<std::int64_t>(leaves.size());
  if (n < 2) return std::nullopt;
  const auto at = std::find(leaves.begin(), leaves.end(), id);
  if (at == leaves.end()) return std::nullopt;
  const std::int64_t i = at - leaves.begin();
  const std::int64_t next = ((i + step) % n + n) % n;
  return leaves[static_cast<std::size_t>(next)];
}

Layout EditorGroups::layout(Rect area) const {
  Layout out;
  if (maximized_ && group(*maximized_) != nullptr) {
    out.groups.emplace_back(*maximized_, area);
    return out;
  }
  std::vector<bool> path;
  tree_.rects(area, out.groups, out.dividers, path);
  return out;
}

void EditorGroups::set_active(std::uint64_t id) {
  if (maximized_ && *maximized_ != id) maximized_.reset();
  active_ = id;
}

void EditorGroups::focus_at(Group& group, std::size_t index) {
  group.active = index;
  set_active(group.id);
}

bool EditorGroups::focus(std::uint64_t view) {
  const auto found = find_view(view);
  if (!found) return false;
  focus_at(*found->first, found->second);
  return true;
}

bool EditorGroups::activate(std::uint64_t id) {
  if (find_group(id) == nullptr) return false;
  set_active(id);
  return true;
}

void EditorGroups::set_maximized(std::optional<std::uint64_t> id) {
  if (id && group(*id) == nullptr) return;
  maximized_ = id;
}

std::uint64_t EditorGroups::open(std::uint64_t id, TabKind kind) {
  Group* target = find_group(id);
  if (target == nullptr) target = find_group(active_group().id);
  const std::uint64_t view = next_view();
  const std::size_t at = target->insert(Tab{std::move(kind), view, false}, target->tabs.size());
  focus_at(*target, at);
  return view;
}

std::uint64_t EditorGroups::reopen(const ClosedTab& closed) {
  const std::uint64_t view = next_view();
  Group* target = find_group(closed.group);
  if (target == nullptr) target = find_group(active_group().id);
  const std::size_t at = target->insert(Tab{closed.kind, view, closed.pinned}, closed.index);
  focus_at(*target, at);
  return view;
}

void EditorGroups::remember_closed(const Tab& tab, std::uint64_t group, std::size_t index) {
  if (!tab.kind.has_path()) return;
  std::erase_if(closed_, [&](const ClosedTab& entry) { return entry.kind == tab.kind; });
  closed_.push_back(ClosedTab{tab.kind, group, index, tab.pinned});
  while (closed_.size() > kMostClosedTabs)
    closed_.pop_front();
}

std::optional<Tab> EditorGroups::remove(std::uint64_t view) {
  const auto found = find_view(view);
  if (!found) return std::nullopt;
  Group& group = *found->first;
  const std::uint64_t id = group.id;
  Tab tab = group.take(found->second);
  remember_closed(tab, id, found->second);
  if (group.tabs.empty() && groups_.size() >= 2) remove_group(id);
  return tab;
}

bool EditorGroups::move_view(std::uint64_t view, std::uint64_t target,
                             std::optional<std::size_t> index) {
  const auto found = find_view(view);
  Group* into = find_group(target);
  if (!found || into == nullptr) return false;
  Group& from = *found->first;
  if (&from == into) {
    Tab tab = from.take(found->second);
    const std::size_t at = index && *index <= from.tabs.size() ? *index : from.tabs.size();
    from.active = from.insert(std::move(tab), at);
    return true;
  }
  const std::uint64_t source = from.id;
  Tab tab = from.take(found->second);
  const bool emptied = from.tabs.empty();
  const std::size_t at = into->insert(std::move(tab), index.value_or(into->tabs.size()));
  focus_at(*into, at);
  if (emptied) remove_group(source);
  return true;
}

std::optional<std::size_t> EditorGroups::set_pinned(std::uint64_t view, bool pinned) {
  const auto found = find_view(view);
  if (!found) return std::nullopt;
  Group& group = *found->first;
  const std::size_t i = found->second;
  if (group.tabs[i].pinned == pinned) return std::nullopt;
  const bool was_active = group.active == i;
  Tab tab = std::move(group.tabs[i]);
  group.tabs.erase(group.tabs.begin() + static_cast<std::ptrdiff_t>(i));
  if (was_active) {
    group.active.reset();
  } else if (group.active && *group.active > i) {
    --*group.active;
  }
  const std::size_t p = group.pinned_count();
  tab.pinned = pinned;
  const std::size_t at = group.insert(std::move(tab), p);
  if (was_active) group.active = at;
  return at;
}

void EditorGroups::set_kind(std::uint64_t view, TabKind kind) {
  if (const auto found = find_view(view)) found->first->tabs[found->second].kind = std::move(kind);
}

std::optional<std::uint64_t> EditorGroups::split(std::uint64_t id, SplitDirection direction) {
  if (find_group(id) == nullptr) return std::nullopt;
  const std::uint64_t fresh = next_group_++;
  groups_.push_back(Group{fresh, {}, std::nullopt});
  const bool row = direction == SplitDirection::Left || direction == SplitDirection::Right;
  const bool new_first = direction == SplitDirection::Left || direction == SplitDirection::Up;
  const SplitAxis axis = row ? SplitAxis::Row : SplitAxis::Column;
  Node node = new_first ? Node::split(axis, 0.5f, Node::leaf(fresh), Node::leaf(id))
                        : Node::split(axis, 0.5f, Node::leaf(id), Node::leaf(fresh));
  tree_.replace_leaf(id, std::move(node));
  maximized_.reset();
  active_ = fresh;
  return fresh;
}

void EditorGroups::remove_group(std::uint64_t id) {
  if (groups_.size() < 2) return;
  const auto at = std::find_if(groups_.begin(), groups_.end(),
                               [&](const Group& group) { return group.id == id; });
  if (at == groups_.end()) return;
  const std::optional<std::uint64_t> previous = neighbour(id, -1);
  tree_.remove_leaf(id);
  groups_.erase(at);
  if (maximized_ == id) maximized_.reset();
  if (active_ == id) {
    active_ = previous && group(*previous) != nullptr ? *previous : groups_.front().id;
  }
}

bool EditorGroups::close_group(std::uint64_t id) {
  if (groups_.size() < 2) return false;
  Group* closing = find_group(id);
  if (closing == nullptr) return false;
  const std::optional<std::uint64_t> previous = neighbour(id, -1);
  Group* target = previous ? find_group(*previous) : nullptr;
  if (target == nullptr) return false;
  // A target without an active tab shows the tab that was active in the
  // closed group, so the group that becomes active does not show nothing.
  const bool target_had_active = target->active.has_value();
  std::optional<std::size_t> shown;
  for (std::size_t i = 0; i < closing->tabs.size(); ++i) {
    const std::size_t at = target->insert(closing->tabs[i], target->tabs.size());
    if (closing->active == i) shown = at;
  }
  if (!target_had_active && !target->tabs.empty()) target->active = shown.value_or(0);
  remove_group(id);
  return true;
}

void EditorGroups::prune_empty() {
  std::vector<std::uint64_t> empty;
  for (const Group& group : groups_) {
    if (group.tabs.empty()) empty.push_back(group.id);
  }
  for (std::uint64_t id : empty)
    remove_group(id);
}

void even(Node& tree) {
  if (tree.is_leaf()) return;
  tree.set_ratio(0.5f);
  even(tree.first());
  even(tree.second());
}

bool EditorGroups::set_split_ratio(const std::vector<bool>& path, float ratio) {
  Node* node = &tree_;
  for (bool second : path) {
    if (node->is_leaf()) return false;
    node = second ? &node->second() : &node->first();
  }
  if (node->is_leaf()) return false;
  node->set_ratio(std::isfinite(ratio) ? std::clamp(ratio, 0.05f, 0.95f) : 0.5f);
  return true;
}

void EditorGroups::restore_layout() {
  even(tree_);
  maximized_.reset();
}

void EditorGroups::rename_path(std::string_view old_path, std::string_view new_path) {
  const auto follow = [&](TabKind& kind) {
    if (!kind.has_path()) return;
    if (std::optional<std::string> moved = core::fileops::rebase(kind.path, old_path, new_path)) {
      kind.path = std::move(*moved);
    }
  };
  for (Group& group : groups_) {
    for (Tab& tab : group.tabs)
      follow(tab.kind);
  }
  for (ClosedTab& closed : closed_)
    follow(closed.kind);
}

void EditorGroups::place(Group& group, const std::vector<std::pair<TabKind, bool>>& tabs) {
  for (const auto& [kind, pinned] : tabs) {
    const std::size_t at = pinned ? group.pinned_count() : group.tabs.size();
    group.insert(Tab{kind, next_view(), pinned}, at);
  }
}

EditorGroups EditorGroups::from_saved(const Node& tree, const std::vector<SavedGroup>& saved,
                                      std::size_t active) {
  const std::vector<std::uint64_t> leaves = tree.leaves();
  std::vector<std::uint64_t> sorted = leaves;
  std::sort(sorted.begin(), sorted.end());
  const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  // A leaf with the largest id would leave no next group id: the counter
  // would wrap to ids already in use.
  const bool counts = sorted.back() != std::numeric_limits<std::uint64_t>::max();
  EditorGroups out;
  if (distinct && counts && !saved.empty() && leaves.size() == saved.size()) {
    out.groups_.clear();
    out.tree_ = tree;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      Group group{leaves[i], {}, std::nullopt};
      place(group, saved[i].tabs);
      if (!group.tabs.empty()) {
        const std::size_t wanted = saved[i].active.value_or(0);
        group.active = wanted < group.tabs.size() ? wanted : 0;
      }
      out.groups_.push_back(std::move(group));
    }
    out.active_ = active < leaves.size() ? leaves[active] : leaves.front();
    out.next_group_ = sorted.back() + 1;
    return out;
  }
  Group& only = out.groups_.front();
  for (const SavedGroup& group : saved)
    place(only, group.tabs);
  if (!only.tabs.empty()) only.active = 0;
  return out;
}

}  // namespace vem::workbench::groups
