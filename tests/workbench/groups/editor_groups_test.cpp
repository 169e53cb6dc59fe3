#include "workbench/groups/editor_groups.h"

#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "workbench/groups/invariants.h"

namespace vem::workbench::groups {
namespace {

TabKind doc(const std::string& path) {
  return TabKind::document(path);
}

std::vector<std::string> paths_of(const Group& group) {
  std::vector<std::string> out;
  for (const Tab& tab : group.tabs)
    out.push_back(tab.kind.path);
  return out;
}

TEST(EditorGroups, AFreshValueHasOneEmptyGroup) {
  const EditorGroups groups;
  ASSERT_EQ(groups.groups().size(), 1u);
  EXPECT_EQ(groups.active_group().id, 1u);
  EXPECT_TRUE(groups.active_group().tabs.empty());
  EXPECT_EQ(groups.tree(), Node::leaf(1));
  EXPECT_EQ(groups.next_group_id(), 2u);
  EXPECT_FALSE(groups.maximized());
  EXPECT_TRUE(groups.closed_tabs().empty());
  EXPECT_FALSE(groups.active_tab());
  expect_invariants(groups);
}

TEST(EditorGroups, TheOnlyGroupCannotBeClosedAndStaysWhenItsLastTabCloses) {
  EditorGroups groups;
  EXPECT_FALSE(groups.neighbour(1, 1));
  EXPECT_FALSE(groups.neighbour(1, -1));
  EXPECT_FALSE(groups.close_group(1));
  groups.remove_group(1);
  ASSERT_EQ(groups.groups().size(), 1u);
  const std::uint64_t view = groups.open(1, doc("a.rs"));
  ASSERT_TRUE(groups.remove(view));
  ASSERT_EQ(groups.groups().size(), 1u);
  EXPECT_TRUE(groups.active_group().tabs.empty());
  EXPECT_FALSE(groups.active_group().active);
  expect_invariants(groups);
}

TEST(EditorGroups, PinnedTabsStayInFront) {
  EditorGroups groups;
  const std::uint64_t a = groups.open(1, doc("A"));
  groups.open(1, doc("B"));
  groups.open(1, doc("C"));
  EXPECT_EQ(groups.set_pinned(a, true), 0u);
  EXPECT_FALSE(groups.set_pinned(a, true)) << "already pinned";
  groups.open(1, doc("D"));
  EXPECT_EQ(paths_of(groups.active_group()), (std::vector<std::string>{"A", "B", "C", "D"}));

  Group group = groups.active_group();
  EXPECT_EQ(group.insert(Tab{doc("P"), 99, true}, 3), 1u);
  EXPECT_EQ(group.insert(Tab{doc("U"), 98, false}, 0), 2u) << "never into the pinned run";
  const std::size_t at_end = group.insert(Tab{doc("E"), 97, false}, 100);
  EXPECT_EQ(at_end, group.tabs.size() - 1) << "never past the end";

  EXPECT_EQ(groups.set_pinned(a, false), 0u) << "the start of the unpinned tabs";
  EXPECT_FALSE(groups.active_group().tabs[0].pinned);
  expect_invariants(groups);
}

TEST(EditorGroups, PinningTheActiveTabKeepsItActive) {
  EditorGroups groups;
  groups.open(1, doc("A"));
  groups.open(1, doc("B"));
  const std::uint64_t c = groups.open(1, doc("C"));
  EXPECT_EQ(groups.set_pinned(c, true), 0u);
  EXPECT_EQ(groups.active_tab()->view, c);
  const std::uint64_t b = groups.active_group().tabs[2].view;
  ASSERT_EQ(groups.active_group().tabs[2].kind.path, "B");
  EXPECT_EQ(groups.set_pinned(b, true), 1u);
  EXPECT_EQ(groups.active_tab()->view, c) << "a tab pinned beside it keeps C active";
  expect_invariants(groups);
}

TEST(EditorGroups, RemovingTabsMovesTheActiveIndex) {
  struct Case {
    std::size_t active;
    std::size_t removed;
    std::string expected_active;
  };
  const Case cases[] = {
      {3, 3, "C"},  // the last and active tab: the new last one
      {2, 0, "C"},  // left of the active tab: the same tab stays
      {1, 1, "C"},  // the active tab in the middle: the one that moved in
      {0, 2, "A"},  // right of the active tab
  };
  for (const Case& c : cases) {
    EditorGroups groups;
    std::vector<std::uint64_t> views;
    for (const char* path : {"A", "B", "C", "D"})
      views.push_back(groups.open(1, doc(path)));
    groups.focus(views[c.active]);
    ASSERT_TRUE(groups.remove(views[c.removed]));
    EXPECT_EQ(groups.active_tab()->kind.path, c.expected_active)
        << "active " << c.active << ", removed " << c.removed;
    expect_invariants(groups);
  }
}

TEST(EditorGroups, ClosedTabsKeepTheNewestThirty) {
  EditorGroups groups;
  for (int i = 0; i < 31; ++i) {
    groups.remove(groups.open(1, doc("f" + std::to_string(i))));
  }
  ASSERT_EQ(groups.closed_tabs().size(), 30u);
  EXPECT_EQ(groups.closed_tabs().front().kind.path, "f1");
  EXPECT_EQ(groups.closed_tabs().back().kind.path, "f30");

  groups.open(1, doc("x"));
  groups.remove(groups.open(1, doc("f5")));
  EXPECT_EQ(std::count_if(groups.closed_tabs().begin(), groups.closed_tabs().end(),
                          [](const ClosedTab& c) { return c.kind.path == "f5"; }),
            1);
  EXPECT_EQ(groups.closed_tabs().back().kind.path, "f5");
  EXPECT_EQ(groups.closed_tabs().back().index, 1u);

  const std::size_t before = groups.closed_tabs().size();
  for (const TabKind& kind : {TabKind::git(), TabKind::github(), TabKind::tasks()}) {
    groups.remove(groups.open(1, kind));
  }
  EXPECT_EQ(groups.closed_tabs().size(), before) << "view tabs are never remembered";
  expect_invariants(groups);
}

TEST(EditorGroups, ReopeningIntoARemovedGroupUsesTheActiveGroupClamped) {
  EditorGroups groups;
  groups.open(1, doc("a"));
  const std::uint64_t right = *groups.split(1, SplitDirection::Right);
  groups.open(right, doc("r0"));
  groups.open(right, doc("r1"));
  const std::uint64_t r2 = groups.open(right, doc("r2"));
  groups.remove(r2);
  const ClosedTab closed = groups.closed_tabs().back();
  EXPECT_EQ(closed.group, right);
  EXPECT_EQ(closed.index, 2u);
  groups.remove_group(right);
  groups.closed_tabs().pop_back();
  const std::uint64_t view = groups.reopen(closed);
  EXPECT_EQ(paths_of(groups.active_group()), (std::vector<std::string>{"a", "r2"}));
  EXPECT_EQ(groups.active_tab()->view, view);
  expect_invariants(groups);
}

TEST(EditorGroups, SplitPlacesTheNewGroupByDirection) {
  struct Case {
    SplitDirection direction;
    SplitAxis axis;
    bool new_first;
  };
  const Case cases[] = {{SplitDirection::Left, SplitAxis::Row, true},
                        {SplitDirection::Right, SplitAxis::Row, false},
                        {SplitDirection::Up, SplitAxis::Column, true},
                        {SplitDirection::Down, SplitAxis::Column, false}};
  for (const Case& c : cases) {
    EditorGroups groups;
    groups.open(1, doc("a"));
    groups.open(1, doc("b"));
    groups.split(1, SplitDirection::Right);
    groups.set_maximized(1);
    const std::uint64_t fresh = *groups.split(1, c.direction);
    EXPECT_EQ(fresh, 3u);
    EXPECT_EQ(groups.active_group_id(), fresh);
    EXPECT_FALSE(groups.maximized());
    EXPECT_TRUE(groups.group(fresh)->tabs.empty());
    const Node& split = groups.tree().first();
    ASSERT_FALSE(split.is_leaf());
    EXPECT_EQ(split.axis(), c.axis);
    EXPECT_EQ(split.ratio(), 0.5f);
    EXPECT_EQ(split.first().group(), c.new_first ? fresh : 1u);
    EXPECT_EQ(split.second().group(), c.new_first ? 1u : fresh);
    expect_invariants(groups);
  }
  EditorGroups groups;
  EXPECT_FALSE(groups.split(7, SplitDirection::Left));
}

TEST(EditorGroups, MovingATabWithinItsGroupAndToAnother) {
  EditorGroups groups;
  const std::uint64_t a = groups.open(1, doc("a"));
  groups.open(1, doc("b"));
  const std::uint64_t c = groups.open(1, doc("c"));
  groups.set_pinned(a, true);
  EXPECT_TRUE(groups.move_view(c, 1, 1));
  EXPECT_EQ(paths_of(groups.active_group()), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(groups.active_tab()->view, c);
  EXPECT_TRUE(groups.move_view(c, 1, 9)) << "an index beyond the end means the end";
  EXPECT_EQ(paths_of(groups.active_group()), (std::vector<std::string>{"a", "b", "c"}));

  const std::uint64_t right = *groups.split(1, SplitDirection::Right);
  const std::uint64_t x = groups.open(right, doc("x"));
  const std::uint64_t y = groups.open(right, doc("y"));
  groups.set_pinned(x, true);
  EXPECT_TRUE(groups.move_view(a, right, std::nullopt));
  EXPECT_EQ(paths_of(*groups.group(right)), (std::vector<std::string>{"x", "a", "y"}))
      << "a pinned tab lands at the end of the target's pinned run";
  EXPECT_EQ(groups.active_tab()->view, a);

  EXPECT_FALSE(groups.move_view(a, 42, std::nullopt));
  EXPECT_FALSE(groups.move_view(9999999, right, std::nullopt));

  groups.move_view(y, 1, 0);
  groups.move_view(x, 1, 0);
  groups.move_view(a, 1, 0);
  EXPECT_EQ(groups.group(right), nullptr) << "the emptied source group goes";
  EXPECT_EQ(groups.groups().size(), 1u);
  expect_invariants(groups);
}

TEST(EditorGroups, ClosingAGroupMovesItsTabsToThePreviousGroup) {
  EditorGroups groups;
  groups.open(1, doc("a"));
  const std::uint64_t right = *groups.split(1, SplitDirection::Right);
  const std::uint64_t p = groups.open(right, doc("p"));
  groups.open(right, doc("q"));
  groups.set_pinned(p, true);
  EXPECT_TRUE(groups.close_group(right));
  EXPECT_EQ(paths_of(groups.active_group()), (std::vector<std::string>{"p", "a", "q"}));
  EXPECT_EQ(groups.active_group_id(), 1u);
  EXPECT_EQ(groups.active_tab()->kind.path, "a") << "the target's active tab shifted with it";
  EXPECT_FALSE(groups.close_group(42));
  expect_invariants(groups);
}

// A group split off and still empty has no active tab; when the group next to
// it is closed into it, the tab that was shown there stays shown.
TEST(EditorGroups, ClosingIntoAnEmptyGroupKeepsTheShownTab) {
  EditorGroups groups;
  groups.open(1, doc("a"));
  const std::uint64_t left = *groups.split(1, SplitDirection::Left);
  ASSERT_TRUE(groups.group(left)->tabs.empty());
  groups.open(1, doc("b"));
  ASSERT_EQ(groups.active_tab()->kind.path, "b");
  EXPECT_TRUE(groups.close_group(1));
  EXPECT_EQ(groups.active_group_id(), left);
  ASSERT_TRUE(groups.active_tab());
  EXPECT_EQ(groups.active_tab()->kind.path, "b");
  expect_invariants(groups);
}

TEST(EditorGroups, RemovingTheActiveGroupActivatesThePreviousOne) {
  EditorGroups groups;
  const std::uint64_t two = *groups.split(1, SplitDirection::Right);
  const std::uint64_t three = *groups.split(two, SplitDirection::Right);
  EXPECT_EQ(groups.tree().leaves(), (std::vector<std::uint64_t>{1, two, three}));
  EXPECT_EQ(groups.neighbour(1, -1), three) << "wraps around";
  EXPECT_EQ(groups.neighbour(three, 1), 1u);
  groups.set_maximized(three);
  groups.remove_group(three);
  EXPECT_EQ(groups.active_group_id(), two);
  EXPECT_FALSE(groups.maximized());
  groups.remove_group(1);
  EXPECT_EQ(groups.active_group_id(), two);
  groups.prune_empty();
  EXPECT_EQ(groups.groups().size(), 1u);
  expect_invariants(groups);
}

TEST(EditorGroups, PruneEmptyKeepsGroupsWithTabs) {
  EditorGroups groups;
  groups.split(1, SplitDirection::Right);
  groups.open(2, doc("x"));
  groups.split(2, SplitDirection::Down);
  groups.prune_empty();
  ASSERT_EQ(groups.groups().size(), 1u);
  EXPECT_EQ(groups.groups().front().id, 2u);
  EXPECT_EQ(groups.active_group_id(), 2u);
  expect_invariants(groups);
}

TEST(EditorGroups, RenamingFollowsFilesAndFolders) {
  EditorGroups groups;
  groups.open(1, doc("src/main.rs"));
  groups.open(1, TabKind::image("src/img/a.png"));
  groups.open(1, doc("srcx/a.rs"));
  groups.open(1, doc("src"));
  groups.remove(groups.open(1, doc("src/closed.rs")));
  groups.rename_path("src", "lib");
  EXPECT_EQ(paths_of(groups.active_group()),
            (std::vector<std::string>{"lib/main.rs", "lib/img/a.png", "srcx/a.rs", "lib"}));
  EXPECT_EQ(groups.closed_tabs().back().kind.path, "lib/closed.rs");
  groups.rename_path("lib/img", "");
  EXPECT_EQ(groups.active_group().tabs[1].kind.path, "a.png");
}

TEST(EditorGroups, ViewIdsAreNeverReusedAcrossValues) {
  EditorGroups first;
  EditorGroups second;
  const std::uint64_t a = first.open(1, doc("a"));
  const std::uint64_t b = second.open(1, doc("a"));
  first.remove(a);
  const std::uint64_t c = first.reopen(first.closed_tabs().back());
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_EQ(first.views_of(doc("a")), (std::vector<std::uint64_t>{c}));
  EXPECT_EQ(first.view_in(1, doc("a")), c);
  EXPECT_FALSE(first.view_in(2, doc("a")));
}

TEST(EditorGroups, KindsCompareByPathOnlyForPathKinds) {
  EXPECT_EQ(TabKind::document("a"), TabKind::document("a"));
  EXPECT_NE(TabKind::document("a"), TabKind::image("a"));
  EXPECT_NE(TabKind::document("a"), TabKind::document("A"));
  EXPECT_EQ(TabKind::git(), (TabKind{TabKind::Type::Git, "ignored"}));
}

TEST(EditorGroups, MaximizingNeedsAnExistingGroupAndFocusElsewhereClearsIt) {
  EditorGroups groups;
  const std::uint64_t a = groups.open(1, doc("a"));
  const std::uint64_t right = *groups.split(1, SplitDirection::Right);
  groups.open(right, doc("b"));
  groups.set_maximized(77);
  EXPECT_FALSE(groups.maximized());
  groups.set_maximized(right);
  EXPECT_EQ(groups.layout(Rect{0, 0, 800, 600}).groups,
            (GroupRects{{right, Rect{0, 0, 800, 600}}}));
  EXPECT_TRUE(groups.layout(Rect{0, 0, 800, 600}).dividers.empty());
  groups.focus(a);
  EXPECT_FALSE(groups.maximized());
  groups.set_maximized(1);
  groups.restore_layout();
  EXPECT_FALSE(groups.maximized());
}

TEST(EditorGroups, DraggedRatiosAreClampedAndRestoreEvensThem) {
  EditorGroups groups;
  groups.split(1, SplitDirection::Right);
  groups.split(2, SplitDirection::Down);
  EXPECT_TRUE(groups.set_split_ratio({}, 0.99f));
  EXPECT_EQ(groups.tree().ratio(), 0.95f);
  EXPECT_TRUE(groups.set_split_ratio({true}, 0.01f));
  EXPECT_EQ(groups.tree().second().ratio(), 0.05f);
  EXPECT_FALSE(groups.set_split_ratio({false}, 0.3f)) << "a leaf has no ratio";
  EXPECT_FALSE(groups.set_split_ratio({true, true, true}, 0.3f));
  groups.restore_layout();
  EXPECT_EQ(groups.tree().ratio(), 0.5f);
  EXPECT_EQ(groups.tree().second().ratio(), 0.5f);
}

// A long, fixed run of random operations never breaks a rule, and group ids
// are never handed out twice.
TEST(EditorGroups, RandomOperationSequencesKeepTheRules) {
  std::mt19937 random(20261217);
  EditorGroups groups;
  std::set<std::uint64_t> group_ids{1};
  std::uint64_t last_view = 0;
  for (int step = 0; step < 1000; ++step) {
    const std::vector<std::pair<std::uint64_t, Tab>> tabs = groups.tabs();
    const std::uint64_t some_group = groups.groups()[random() % groups.groups().size()].id;
    const std::optional<std::uint64_t> some_view =
        tabs.empty() ? std::nullopt : std::optional(tabs[random() % tabs.size()].second.view);
    switch (random() % 10) {
      case 0:
      case 1: {
        const std::uint64_t view =
            groups.open(some_group, doc("f" + std::to_string(random() % 40)));
        EXPECT_GT(view, last_view);
        last_view = view;
        break;
      }
      case 2:
        if (some_view) groups.remove(*some_view);
        break;
      case 3:
        if (std::optional<std::uint64_t> fresh =
                groups.split(some_group, static_cast<SplitDirection>(random() % 4))) {
          EXPECT_TRUE(group_ids.insert(*fresh).second) << "group id " << *fresh << " reused";
        }
        break;
      case 4:
        if (some_view) groups.move_view(*some_view, some_group, random() % 5);
        break;
      case 5:
        if (some_view) groups.set_pinned(*some_view, random() % 2 == 0);
        break;
      case 6:
        groups.close_group(some_group);
        break;
      case 7:
        if (!groups.closed_tabs().empty()) {
          const ClosedTab closed = groups.closed_tabs().back();
          groups.closed_tabs().pop_back();
          last_view = groups.reopen(closed);
        }
        break;
      case 8:
        groups.prune_empty();
        break;
      default:
        groups.set_maximized(random() % 2 == 0 ? std::optional(some_group) : std::nullopt);
        if (some_view) groups.focus(*some_view);
        break;
    }
    expect_invariants(groups);
    if (HasFailure()) FAIL() << "after step " << step;
  }
}

}  // namespace
}  // namespace vem::workbench::groups
