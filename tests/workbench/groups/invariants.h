#pragma once

// Checks the rules every EditorGroups operation keeps, for tests that run
// sequences of operations.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "workbench/groups/editor_groups.h"

namespace vem::workbench::groups {

inline void expect_invariants(const EditorGroups& groups) {
  ASSERT_FALSE(groups.groups().empty()) << "there is always a group";
  std::vector<std::uint64_t> ids;
  for (const Group& group : groups.groups())
    ids.push_back(group.id);
  std::vector<std::uint64_t> leaves = groups.tree().leaves();
  std::sort(ids.begin(), ids.end());
  std::sort(leaves.begin(), leaves.end());
  EXPECT_EQ(ids, leaves) << "the leaves are exactly the groups";
  EXPECT_NE(groups.group(groups.active_group_id()), nullptr) << "the active group exists";
  if (groups.maximized()) {
    EXPECT_NE(groups.group(*groups.maximized()), nullptr);
  }
  std::set<std::uint64_t> views;
  for (const Group& group : groups.groups()) {
    EXPECT_LT(group.id, groups.next_group_id());
    const std::size_t pinned = group.pinned_count();
    for (std::size_t i = pinned; i < group.tabs.size(); ++i) {
      EXPECT_FALSE(group.tabs[i].pinned) << "pinned tabs come first in group " << group.id;
    }
    if (group.tabs.empty()) {
      EXPECT_FALSE(group.active) << "a group without tabs has no active tab";
    } else if (group.active) {
      EXPECT_LT(*group.active, group.tabs.size());
    }
    for (const Tab& tab : group.tabs) {
      EXPECT_NE(tab.view, 0u);
      EXPECT_TRUE(views.insert(tab.view).second) << "view ids are unique";
    }
  }
  EXPECT_LE(groups.closed_tabs().size(), EditorGroups::kMostClosedTabs);
}

}  // namespace vem::workbench::groups
