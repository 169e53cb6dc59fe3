#include "workbench/session/persist/editor_layout.h"

#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "workbench/groups/invariants.h"
#include "workbench/session/same_groups.h"

namespace vem::workbench::session::persist {
namespace {

namespace pj = core::project;
using groups::EditorGroups;
using groups::Node;
using groups::SplitAxis;
using groups::TabKind;

pj::SplitState leaf(std::uint64_t index) {
  return pj::SplitState{pj::SplitState::Group{index}};
}

pj::SplitState split(SplitAxis axis, float ratio, pj::SplitState first, pj::SplitState second) {
  return pj::SplitState{pj::SplitState::Split(axis, ratio, std::move(first), std::move(second))};
}

pj::ViewState view(std::string path, bool pinned = false, std::uint32_t line = 0) {
  pj::ViewState out;
  out.path = std::move(path);
  out.pinned = pinned;
  out.line = line;
  return out;
}

pj::GroupState saved_group(std::vector<pj::ViewState> tabs, std::optional<std::uint64_t> active) {
  return pj::GroupState{std::move(tabs), active};
}

// Every saved path exists and is a document, except those named "gone...".
std::optional<TabKind> existing(const pj::ViewState& view) {
  if (view.path.starts_with("gone")) return std::nullopt;
  return TabKind::document(view.path);
}

std::vector<std::string> paths_of(const groups::Group& group) {
  std::vector<std::string> out;
  for (const groups::Tab& tab : group.tabs)
    out.push_back(tab.kind.path);
  return out;
}

// A chain of `splits` nested splits, each with a leaf as its first child.
pj::SplitState chain(std::size_t splits) {
  pj::SplitState node = leaf(splits);
  for (std::size_t i = splits; i-- > 0;)
    node = split(SplitAxis::Row, 0.5f, leaf(i), node);
  return node;
}

TEST(SavedLayout, RatiosAreClampedOnRestoreAndWrittenBackUnchanged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float saved;
    float restored;
  };
  const Case cases[] = {{0.99f, 0.95f}, {0.01f, 0.05f}, {0.3f, 0.3f},
                        {nan, 0.5f},    {inf, 0.5f},    {-inf, 0.5f}};
  for (const Case& c : cases) {
    std::vector<std::uint64_t> indices;
    const std::optional<Node> node =
        node_of(split(SplitAxis::Column, c.saved, leaf(1), leaf(0)), 0, indices);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->ratio(), c.restored) << c.saved;
    EXPECT_EQ(node->axis(), SplitAxis::Column);
    EXPECT_EQ(node->leaves(), (std::vector<std::uint64_t>{2, 1}));
    EXPECT_EQ(indices, (std::vector<std::uint64_t>{1, 0}));
  }
  const Node live = Node::split(SplitAxis::Row, 0.99f, Node::leaf(7), Node::leaf(9));
  const pj::SplitState saved = split_of(live, {{7, 1}});
  EXPECT_EQ(saved, split(SplitAxis::Row, 0.99f, leaf(1), leaf(0)))
      << "a group missing from the map is written as 0";
}

TEST(SavedLayout, TreesDeeperThanSixteenLevelsAreRefused) {
  std::vector<std::uint64_t> indices;
  EXPECT_TRUE(node_of(chain(16), 0, indices));
  EXPECT_EQ(indices.size(), 17u);
  indices.clear();
  EXPECT_FALSE(node_of(chain(17), 0, indices));
  indices.clear();
  EXPECT_FALSE(node_of(leaf(std::numeric_limits<std::uint64_t>::max()), 0, indices));
  EXPECT_TRUE(node_of(leaf(std::numeric_limits<std::uint64_t>::max() - 1), 0, indices));
}

TEST(SavedLayout, RestoresGroupsByLeafOrder) {
  pj::EditorLayoutState layout;
  layout.groups = {saved_group({view("a0"), view("a1")}, 1), saved_group({view("b0")}, 0)};
  layout.split = split(SplitAxis::Row, 0.4f, leaf(1), leaf(0));
  layout.active_group = 0;
  const std::optional<EditorGroups> live = groups_of(layout, existing);
  ASSERT_TRUE(live);
  groups::expect_invariants(*live);
  EXPECT_EQ(live->tree(), Node::split(SplitAxis::Row, 0.4f, Node::leaf(2), Node::leaf(1)));
  EXPECT_EQ(paths_of(*live->group(1)), (std::vector<std::string>{"a0", "a1"}));
  EXPECT_EQ(paths_of(*live->group(2)), (std::vector<std::string>{"b0"}));
  EXPECT_EQ(live->group(1)->active, 1u);
  EXPECT_EQ(live->active_group_id(), 1u) << "saved group 0 is the second leaf";
  EXPECT_EQ(live->next_group_id(), 3u);
}

TEST(SavedLayout, AnUnusableTreePutsEveryTabIntoOneGroup) {
  pj::EditorLayoutState layout;
  layout.groups = {saved_group({view("a"), view("p", true)}, 0),
                   saved_group({view("b"), view("q", true)}, 1)};
  for (const pj::SplitState& tree :
       {split(SplitAxis::Row, 0.5f, leaf(0), leaf(0)), leaf(0), chain(17)}) {
    layout.split = tree;
    const std::optional<EditorGroups> live = groups_of(layout, existing);
    ASSERT_TRUE(live);
    ASSERT_EQ(live->groups().size(), 1u);
    EXPECT_EQ(paths_of(live->active_group()), (std::vector<std::string>{"p", "q", "a", "b"}));
    EXPECT_EQ(live->active_group().active, 0u);
    EXPECT_EQ(live->tree(), Node::leaf(1));
    groups::expect_invariants(*live);
  }
}

TEST(SavedLayout, AGroupIndexBeyondTheGroupsAbandonsTheLayout) {
  pj::EditorLayoutState layout;
  layout.groups = {saved_group({view("a")}, 0), saved_group({view("b")}, 0)};
  layout.split = split(SplitAxis::Row, 0.5f, leaf(0), leaf(2));
  EXPECT_FALSE(groups_of(layout, existing));
}

TEST(SavedLayout, ActiveIndicesOutOfRangeFallBackToTheFirst) {
  pj::EditorLayoutState layout;
  layout.groups = {saved_group({view("a"), view("b")}, 5), saved_group({view("c")}, std::nullopt)};
  layout.split = split(SplitAxis::Row, 0.5f, leaf(0), leaf(1));
  layout.active_group = 9;
  const std::optional<EditorGroups> live = groups_of(layout, existing);
  ASSERT_TRUE(live);
  EXPECT_EQ(live->active_group_id(), 1u) << "the first leaf";
  EXPECT_EQ(live->group(1)->active, 0u);
  EXPECT_EQ(live->group(2)->active, 0u) << "a group with tabs shows one";
}

// The saved active index counts the saved tabs; tabs whose files are gone and
// pinned tabs moved to the front must not make another tab the active one.
TEST(SavedLayout, TheActiveTabSurvivesDroppedAndReorderedTabs) {
  pj::EditorLayoutState layout;
  layout.groups = {saved_group({view("a"), view("gone.rs"), view("c"), view("p", true)}, 0)};
  layout.split = leaf(0);
  const std::optional<EditorGroups> live = groups_of(layout, existing);
  ASSERT_TRUE(live);
  EXPECT_EQ(paths_of(live->active_group()), (std::vector<std::string>{"p", "a", "c"}));
  EXPECT_EQ(live->active_tab()->kind.path, "a");
}

TEST(SavedLayout, GroupsLeftWithoutTabsArePruned) {
  pj::EditorLayoutState layout;
  layout.groups = {saved_group({view("gone1")}, 0), saved_group({view("b")}, 0)};
  layout.split = split(SplitAxis::Row, 0.5f, leaf(0), leaf(1));
  layout.active_group = 0;
  const std::optional<EditorGroups> live = groups_of(layout, existing);
  ASSERT_TRUE(live);
  ASSERT_EQ(live->groups().size(), 1u);
  EXPECT_EQ(live->active_group_id(), 2u);
  EXPECT_EQ(live->tree(), Node::leaf(2));
  groups::expect_invariants(*live);
}

// A leaf that carries the largest id would leave the group counter nowhere
// to go but round to ids in use; such a tree is not taken.
TEST(SavedLayout, FromSavedRefusesALeafWithTheLargestId) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  const Node tree = Node::split(SplitAxis::Row, 0.5f, Node::leaf(1), Node::leaf(max));
  const std::vector<groups::SavedGroup> saved = {{{{TabKind::document("a"), false}}, 0},
                                                 {{{TabKind::document("b"), false}}, 0}};
  EditorGroups live = EditorGroups::from_saved(tree, saved, 1);
  ASSERT_EQ(live.groups().size(), 1u);
  EXPECT_EQ(paths_of(live.active_group()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(live.split(1, groups::SplitDirection::Right), 2u);
  groups::expect_invariants(live);
}

TEST(SavedLayout, OnlyWrittenTabsAreSaved) {
  EditorGroups live;
  live.open(1, TabKind::git());
  live.open(1, TabKind::tasks());
  const DescribeView describe = [](const groups::Tab& tab) -> std::optional<pj::ViewState> {
    if (tab.kind.path.starts_with("loading")) return std::nullopt;
    return view("ignored", false, 7);
  };
  EXPECT_FALSE(layout_of(live, describe)) << "view tabs alone save no layout";
  const std::uint64_t right = *live.split(1, groups::SplitDirection::Left);
  live.open(right, TabKind::image("i.png"));
  live.open(right, TabKind::document("loading.rs"));
  live.open(1, TabKind::document("d.rs"));
  live.focus(live.view_in(right, TabKind::document("loading.rs")).value());
  const std::optional<pj::EditorLayoutState> saved = layout_of(live, describe);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->groups.size(), 2u);
  EXPECT_EQ(saved->split, split(SplitAxis::Row, 0.5f, leaf(0), leaf(1)));
  EXPECT_EQ(saved->active_group, 0u);
  ASSERT_EQ(saved->groups[0].tabs.size(), 1u);
  EXPECT_EQ(saved->groups[0].tabs[0], view("i.png"));
  EXPECT_FALSE(saved->groups[0].active) << "the active tab was not written";
  ASSERT_EQ(saved->groups[1].tabs.size(), 1u);
  EXPECT_EQ(saved->groups[1].tabs[0], view("d.rs", false, 7));
  EXPECT_EQ(saved->groups[1].active, 0u);
}

TEST(SavedLayout, RoundTripLiveToSavedToLive) {
  EditorGroups live;
  live.open(1, TabKind::document("a.rs"));
  const std::uint64_t b = live.open(1, TabKind::document("b.rs"));
  const std::uint64_t two = *live.split(1, groups::SplitDirection::Down);
  live.open(two, TabKind::large("big.log"));
  live.set_pinned(live.open(two, TabKind::document("c.rs")), true);
  const std::uint64_t three = *live.split(1, groups::SplitDirection::Left);
  live.open(three, TabKind::document("d.rs"));
  live.set_split_ratio({}, 0.3f);
  live.focus(b);
  const DescribeView describe = [](const groups::Tab&) { return std::optional(pj::ViewState{}); };
  const std::optional<pj::EditorLayoutState> saved = layout_of(live, describe);
  ASSERT_TRUE(saved);
  const KindOfView kind_of = [](const pj::ViewState& v) -> std::optional<TabKind> {
    return v.path == "big.log" ? TabKind::large(v.path) : TabKind::document(v.path);
  };
  const std::optional<EditorGroups> back = groups_of(*saved, kind_of);
  ASSERT_TRUE(back);
  groups::expect_invariants(*back);
  // The ids follow the leaf order now: the restored leaves are 1, 2, 3.
  const std::vector<std::uint64_t> old_leaves = live.tree().leaves();
  ASSERT_EQ(back->tree().leaves(), (std::vector<std::uint64_t>{1, 2, 3}));
  for (std::size_t i = 0; i < old_leaves.size(); ++i) {
    const groups::Group& was = *live.group(old_leaves[i]);
    const groups::Group& now = *back->group(i + 1);
    EXPECT_EQ(paths_of(now), paths_of(was));
    EXPECT_EQ(now.active, was.active);
    for (std::size_t t = 0; t < was.tabs.size(); ++t) {
      EXPECT_EQ(now.tabs[t].pinned, was.tabs[t].pinned);
      EXPECT_EQ(now.tabs[t].kind, was.tabs[t].kind);
    }
  }
  EXPECT_EQ(back->active_tab()->kind.path, "b.rs");
  EXPECT_EQ(back->tree().ratio(), 0.3f);
  EXPECT_TRUE(same_groups(saved, layout_of(*back, describe)));
}

TEST(SameGroups, OnlyPathsPinsActivesAndTheTreeCount) {
  pj::EditorLayoutState a;
  a.groups = {saved_group({view("x", false, 1), view("y")}, 0)};
  a.split = leaf(0);
  EXPECT_TRUE(same_groups(std::nullopt, std::nullopt));
  EXPECT_FALSE(same_groups(a, std::nullopt));
  EXPECT_FALSE(same_groups(std::nullopt, a));
  pj::EditorLayoutState caret = a;
  caret.groups[0].tabs[0].line = 40;
  caret.groups[0].tabs[0].column = 3;
  caret.groups[0].tabs[0].scroll_line = 30;
  caret.groups[0].tabs[0].folds = {{1, 4}};
  EXPECT_TRUE(same_groups(a, caret));
  struct Change {
    const char* what;
    void (*apply)(pj::EditorLayoutState&);
  };
  const Change changes[] = {
      {"pinned", [](pj::EditorLayoutState& s) { s.groups[0].tabs[1].pinned = true; }},
      {"path", [](pj::EditorLayoutState& s) { s.groups[0].tabs[1].path = "z"; }},
      {"active", [](pj::EditorLayoutState& s) { s.groups[0].active = 1; }},
      {"no active", [](pj::EditorLayoutState& s) { s.groups[0].active.reset(); }},
      {"tab count", [](pj::EditorLayoutState& s) { s.groups[0].tabs.pop_back(); }},
      {"group count", [](pj::EditorLayoutState& s) { s.groups.emplace_back(); }},
      {"active group", [](pj::EditorLayoutState& s) { s.active_group = 1; }},
      {"tree", [](pj::EditorLayoutState& s) { s.split = leaf(1); }},
  };
  for (const Change& change : changes) {
    pj::EditorLayoutState b = a;
    change.apply(b);
    EXPECT_FALSE(same_groups(a, b)) << change.what;
  }
  pj::EditorLayoutState odd = a;
  odd.split = split(SplitAxis::Row, std::nanf(""), leaf(0), leaf(0));
  EXPECT_FALSE(same_groups(odd, odd)) << "a ratio that is not a number never compares equal";
}

}  // namespace
}  // namespace vem::workbench::session::persist
