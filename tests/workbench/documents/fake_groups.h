#pragma once

// Editor groups kept in plain lists, for driving the documents collection
// without the real split tree: groups in storage order, each with its tabs
// and active index; removing the last tab of a group drops the group unless
// it is the only one.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "workbench/documents/tab_groups.h"

namespace vem::workbench::documents::testing {

class FakeGroups final : public TabGroups {
 public:
  struct Group {
    GroupId id = 0;
    std::vector<TabRef> tabs;
    std::optional<std::size_t> active;
  };

  FakeGroups() { reset(); }

  // A second group, made active.
  GroupId add_group() {
    groups.push_back(Group{next_group++, {}, std::nullopt});
    active = groups.back().id;
    return active;
  }

  GroupId active_group() const override { return active; }
  std::optional<TabRef> active_tab() const override {
    const Group* group = find(active);
    if (!group || !group->active) return std::nullopt;
    return group->tabs[*group->active];
  }
  std::vector<GroupId> group_ids() const override {
    std::vector<GroupId> ids;
    for (const Group& group : groups)
      ids.push_back(group.id);
    return ids;
  }
  std::vector<TabRef> tabs(GroupId id) const override {
    const Group* group = find(id);
    return group ? group->tabs : std::vector<TabRef>{};
  }
  std::optional<TabRef> tab_of(ViewId view) const override {
    for (const Group& group : groups) {
      for (const TabRef& tab : group.tabs) {
        if (tab.view == view) return tab;
      }
    }
    return std::nullopt;
  }
  std::vector<ViewId> views_of(TabKind kind, const std::string& path) const override {
    std::vector<ViewId> views;
    for (const Group& group : groups) {
      for (const TabRef& tab : group.tabs) {
        if (tab.kind == kind && (!has_path(kind) || tab.path == path)) views.push_back(tab.view);
      }
    }
    return views;
  }
  ViewId open(GroupId id, TabKind kind, const std::string& path) override {
    Group* group = find(id);
    const ViewId view = next_view++;
    group->tabs.push_back(TabRef{view, kind, has_path(kind) ? path : std::string(), id});
    group->active = group->tabs.size() - 1;
    active = id;
    return view;
  }
  bool activate(ViewId view) override {
    for (Group& group : groups) {
      for (std::size_t i = 0; i < group.tabs.size(); ++i) {
        if (group.tabs[i].view != view) continue;
        group.active = i;
        active = group.id;
        return true;
      }
    }
    return false;
  }
  std::optional<TabRef> remove(ViewId view) override {
    for (std::size_t g = 0; g < groups.size(); ++g) {
      Group& group = groups[g];
      const auto at = std::find_if(group.tabs.begin(), group.tabs.end(),
                                   [&](const TabRef& tab) { return tab.view == view; });
      if (at == group.tabs.end()) continue;
      const TabRef tab = *at;
      const auto index = static_cast<std::size_t>(at - group.tabs.begin());
      group.tabs.erase(at);
      if (group.tabs.empty()) {
        group.active.reset();
        if (groups.size() > 1) {
          const bool was_active = active == group.id;
          groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(g));
          if (was_active) active = groups[std::min(g, groups.size() - 1)].id;
        }
      } else if (group.active && *group.active >= index) {
        group.active = *group.active == 0 ? 0 : *group.active - 1;
      }
      return tab;
    }
    return std::nullopt;
  }
  void reset() override {
    groups = {Group{1, {}, std::nullopt}};
    active = 1;
    next_group = 2;
  }

  std::vector<Group> groups;
  GroupId active = 1;
  GroupId next_group = 2;
  ViewId next_view = 1;

 private:
  const Group* find(GroupId id) const {
    for (const Group& group : groups) {
      if (group.id == id) return &group;
    }
    return nullptr;
  }
  Group* find(GroupId id) {
    return const_cast<Group*>(static_cast<const FakeGroups*>(this)->find(id));
  }
};

}  // namespace vem::workbench::documents::testing
