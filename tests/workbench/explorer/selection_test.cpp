#include <set>

#include <gtest/gtest.h>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/model_builder.h"
#include "workbench/explorer/targets.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using test::list;
using Paths = std::vector<std::string>;
using std::chrono::milliseconds;

// Rows: src (expanded), src/app (collapsed), src/main.rs, a.txt, b.txt, m1, m2, zeta
class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    list(explorer_, "",
         {folder("src"), file("a.txt"), file("b.txt"), file("m1"), file("m2"), file("zeta")});
    explorer_.set_expanded("src", true);
    list(explorer_, "src", {folder("src/app"), file("src/main.rs")});
    list(explorer_, "src/app", {file("src/app/x")});
  }

  std::optional<std::size_t> key(NavKey key, bool extend = false, std::size_t page = 1) {
    return explorer_.key_with(key, page, extend).second;
  }

  std::set<std::string> selected() const {
    return {explorer_.selected.begin(), explorer_.selected.end()};
  }

  Explorer explorer_;
};

TEST_F(Selection, ArrowsStopAtTheEnds) {
  EXPECT_EQ(key(NavKey::Up), 0u);
  EXPECT_EQ(key(NavKey::Up), 0u);
  EXPECT_EQ(key(NavKey::End), 7u);
  EXPECT_EQ(key(NavKey::Down), 7u);
  EXPECT_EQ(key(NavKey::PageUp, false, 3), 4u);
  EXPECT_EQ(key(NavKey::PageUp, false, 30), 0u);
  EXPECT_EQ(key(NavKey::PageDown, false, 30), 7u);
}

TEST_F(Selection, WithoutAFocusEndGoesLastEnterNothingOthersFirst) {
  EXPECT_EQ(explorer_.key_with(NavKey::Enter, 1, false).second, std::nullopt);
  EXPECT_FALSE(explorer_.focus);
  EXPECT_EQ(key(NavKey::End), 7u);
  explorer_.select(std::nullopt);
  EXPECT_EQ(key(NavKey::PageDown, false, 5), 0u);
}

TEST_F(Selection, LeftAndRightCollapseExpandAndMove) {
  explorer_.select(std::string("src/main.rs"));
  EXPECT_EQ(key(NavKey::Left), 0u);  // to the parent src
  EXPECT_EQ(key(NavKey::Left), 0u);  // collapses src
  EXPECT_FALSE(explorer_.is_expanded("src"));
  EXPECT_EQ(key(NavKey::Right), 0u);  // expands without moving
  EXPECT_TRUE(explorer_.is_expanded("src"));
  EXPECT_EQ(key(NavKey::Right), 1u);  // expanded: moves on
  EXPECT_EQ(explorer_.focus, std::optional<std::string>("src/app"));
  EXPECT_EQ(key(NavKey::Left), 0u);  // a collapsed folder goes to its parent
  explorer_.select(std::string("a.txt"));
  EXPECT_EQ(key(NavKey::Left), 3u);  // top level: stays
}

TEST_F(Selection, ShiftExtendsARangeFromTheAnchor) {
  explorer_.select(std::string("src/main.rs"));  // row 2
  for (int i = 0; i < 3; ++i)
    key(NavKey::Down, true);
  EXPECT_EQ(selected(), (std::set<std::string>{"src/main.rs", "a.txt", "b.txt", "m1"}));
  EXPECT_EQ(explorer_.anchor, std::optional<std::string>("src/main.rs"));
  key(NavKey::Up, true);
  EXPECT_EQ(selected(), (std::set<std::string>{"src/main.rs", "a.txt", "b.txt"}));
  key(NavKey::Left, true);  // Shift+Left acts like Left
  EXPECT_EQ(selected(), (std::set<std::string>{"b.txt"}));
}

TEST_F(Selection, EnterOpensAFileAndKeepsOnlyTheFocus) {
  explorer_.select(std::string("a.txt"));
  explorer_.toggle_selected("b.txt");
  const auto [effect, index] = explorer_.key_with(NavKey::Enter, 1, false);
  EXPECT_EQ(effect, Effect::open("b.txt"));
  EXPECT_EQ(selected(), (std::set<std::string>{"b.txt"}));
  EXPECT_EQ(index, 4u);
}

TEST_F(Selection, ARangeWhoseAnchorWasHiddenFallsBackToTheTarget) {
  explorer_.select(std::string("src/main.rs"));
  explorer_.set_expanded("src", false);  // moves focus and anchor to src
  explorer_.anchor = "src/main.rs";      // an anchor left inside the collapsed folder
  explorer_.select_range("b.txt");
  EXPECT_EQ(selected(), (std::set<std::string>{"b.txt"}));
  EXPECT_EQ(explorer_.anchor, std::optional<std::string>("b.txt"));
}

TEST_F(Selection, TypeAheadFindsByPrefixAndRestartsAfterTheTimeOut) {
  const Instant t0{};
  explorer_.select(std::string("a.txt"));
  EXPECT_EQ(explorer_.type_ahead_key(U'M', t0), 5u);                                // m1
  EXPECT_EQ(explorer_.type_ahead_key(U'm', t0 + milliseconds(500)), std::nullopt);  // "mm"
  EXPECT_EQ(explorer_.type_ahead, "mm");
  EXPECT_EQ(explorer_.focus, std::optional<std::string>("m1"));
  EXPECT_EQ(explorer_.type_ahead_key(U'm', t0 + milliseconds(1600)), 6u);  // next m
  // Wraps to the top, where src/main.rs is the first name beginning with m.
  EXPECT_EQ(explorer_.type_ahead_key(U'm', t0 + milliseconds(2700)), 2u);
  // Exactly one second still continues the prefix.
  EXPECT_EQ(explorer_.type_ahead_key(U'2', t0 + milliseconds(3700)), 6u);
}

TEST_F(Selection, TypeAheadWithoutAFocusTriesRowOneFirst) {
  explorer_.set_expanded("src", false);
  // Rows: src, a.txt, ...: "s" is only at row 0, found last.
  EXPECT_EQ(explorer_.type_ahead_key(U's', Instant{}), 0u);
}

TEST_F(Selection, SelectionListsOnlyVisibleSelectedRows) {
  explorer_.select(std::string("src/app/x"));
  EXPECT_TRUE(explorer_.selection().empty());
  EXPECT_EQ(explorer_.selected.size(), 1u);
}

TEST_F(Selection, TargetsDropPathsInsideASelectedFolder) {
  explorer_.select(std::string("src"));
  explorer_.toggle_selected("src/main.rs");
  explorer_.toggle_selected("a.txt");
  const auto targets = explorer_targets(&explorer_);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0], (FilterMatch{"src", true}));
  EXPECT_EQ(targets[1], (FilterMatch{"a.txt", false}));
  EXPECT_TRUE(explorer_targets(nullptr).empty());
}

TEST_F(Selection, TargetDirFollowsTheFocus) {
  EXPECT_EQ(explorer_target_dir(&explorer_), "");
  explorer_.select(std::string("src/main.rs"));
  EXPECT_EQ(explorer_target_dir(&explorer_), "src");
  explorer_.select(std::string("src/app"));
  EXPECT_EQ(explorer_target_dir(&explorer_), "src/app");
  explorer_.select(std::string("gone/file"));
  EXPECT_EQ(explorer_target_dir(&explorer_), "gone");
}

TEST_F(Selection, ActivateOpensFilesTogglesFoldersAndIgnoresBrokenLinks) {
  EXPECT_EQ(explorer_.activate("a.txt"), Effect::open("a.txt"));
  EXPECT_EQ(explorer_.activate("src/app"), Effect::nothing());
  EXPECT_TRUE(explorer_.is_expanded("src/app"));
  EXPECT_EQ(explorer_.activate("missing"), Effect::nothing());
  DirEntry broken = file("broken");
  broken.kind = EntryKind::BrokenLink;
  list(explorer_, "", {folder("src"), broken});
  EXPECT_EQ(explorer_.activate("broken"), Effect::nothing());
}

}  // namespace
}  // namespace vem::workbench::explorer

namespace vem::workbench::explorer {
namespace {

TEST(SelectionCompact, LeftOnAChainRowGoesToTheChainsParent) {
  Explorer explorer;
  explorer.set_view(true, true, true);
  test::list(explorer, "", {test::folder("a"), test::folder("x")});
  explorer.set_expanded("a", true);
  test::list(explorer, "a", {test::folder("a/b")});
  test::list(explorer, "a/b", {test::file("a/b/f")});
  ASSERT_EQ(explorer.visible_rows().at(0).label(), "a/b");
  explorer.select(std::string("a/b"));
  explorer.set_expanded("a/b", false);
  // The collapsed chain row a/b starts at the top-level a: the focus stays.
  EXPECT_EQ(explorer.key_with(NavKey::Left, 1, false).second, 0u);
  EXPECT_EQ(explorer.focus, std::optional<std::string>("a/b"));

  explorer.set_expanded("x", true);
  test::list(explorer, "x", {test::folder("x/a"), test::file("x/file")});
  test::list(explorer, "x/a", {test::folder("x/a/b")});
  test::list(explorer, "x/a/b", {test::file("x/a/b/g"), test::file("x/a/b/h")});
  explorer.set_expanded("x/a", true);  // opens the chain x/a/b with it
  explorer.select(std::string("x/a/b/g"));
  ASSERT_EQ(explorer.visible_rows().at(2).label(), "a/b");
  explorer.key_with(NavKey::Left, 1, false);  // to the chain row x/a/b
  EXPECT_EQ(explorer.focus, std::optional<std::string>("x/a/b"));
  explorer.key_with(NavKey::Left, 1, false);  // collapses it
  EXPECT_FALSE(explorer.is_expanded("x/a/b"));
  explorer.key_with(NavKey::Left, 1, false);  // the chain starts at x/a: its parent x
  EXPECT_EQ(explorer.focus, std::optional<std::string>("x"));
}

}  // namespace
}  // namespace vem::workbench::explorer
