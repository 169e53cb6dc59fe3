#include <gtest/gtest.h>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/explorer_snapshot.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using test::list;
using Paths = std::vector<std::string>;

TEST(Restore, ParentsComeFirstAndOrphansStayCollapsed) {
  Explorer explorer;
  const Paths saved = {"src/app", "src", "lone/child", "src"};
  EXPECT_EQ(explorer.restore(saved, {}, std::nullopt), Effect::list({"src", "src/app"}));
  EXPECT_TRUE(explorer.expanded.contains("src/app"));
  EXPECT_FALSE(explorer.expanded.contains("lone/child"));
}

TEST(Restore, UnsafeSavedPathsAreSkipped) {
  Explorer explorer;
  const Paths saved = {"", "/etc", "a//b", "a/", "./a", "a/../b", "..", "ok"};
  EXPECT_EQ(explorer.restore(saved, saved, std::string("/etc")), Effect::list({"ok"}));
  EXPECT_EQ(explorer.selected, (std::unordered_set<std::string>{"ok"}));
  EXPECT_EQ(explorer.focus, std::optional<std::string>("ok"));
  EXPECT_EQ(explorer.anchor, explorer.focus);
}

TEST(Restore, ASavedFocusOutsideTheSelectionIsNotTaken) {
  Explorer explorer;
  const Paths selected = {"b", "a"};
  explorer.restore({}, selected, std::string("c"));
  EXPECT_EQ(explorer.focus, std::optional<std::string>("b"));
  Explorer none;
  none.restore({}, {}, std::string("c"));
  EXPECT_FALSE(none.focus);
}

TEST(SavedState, ListsAreSortedByTextWithoutTheRoot) {
  Explorer explorer;
  for (const char* path : {"b", "a/c", "a"})
    explorer.expanded.insert(path);
  explorer.selected = {"z", "y"};
  EXPECT_EQ(explorer.expanded_dirs(), (Paths{"a", "a/c", "b"}));
  EXPECT_EQ(explorer.selected_paths(), (Paths{"y", "z"}));
}

TEST(Reveal, ExpandsAncestorsSelectsAtOnceAndScrollsWhenTheRowExists) {
  Explorer explorer;
  list(explorer, "", {folder("a"), file("z")});
  list(explorer, "a", {folder("a/b")});
  const Effect effect = explorer.reveal_path("a/b/c/f");
  EXPECT_EQ(effect, Effect::list({"a/b", "a/b/c"}));
  EXPECT_EQ(explorer.focus, std::optional<std::string>("a/b/c/f"));
  EXPECT_EQ(explorer.selected, (std::unordered_set<std::string>{"a/b/c/f"}));
  EXPECT_EQ(explorer.take_reveal(), std::nullopt);
  EXPECT_TRUE(explorer.reveal);
  list(explorer, "a/b", {folder("a/b/c")});
  EXPECT_EQ(explorer.take_reveal(), std::nullopt);
  list(explorer, "a/b/c", {file("a/b/c/f")});
  EXPECT_EQ(explorer.take_reveal(), std::optional<std::size_t>(3));
  EXPECT_FALSE(explorer.reveal);
}

TEST(Reveal, APathThatDoesNotExistIsGivenUpOnceNothingIsPending) {
  Explorer explorer;
  list(explorer, "", {folder("a")});
  EXPECT_EQ(explorer.reveal_path("a/missing"), Effect::list({"a"}));
  EXPECT_EQ(explorer.take_reveal(), std::nullopt);
  EXPECT_TRUE(explorer.reveal);
  list(explorer, "a", {});
  EXPECT_EQ(explorer.take_reveal(), std::nullopt);
  EXPECT_FALSE(explorer.reveal);
}

}  // namespace
}  // namespace vem::workbench::explorer

namespace vem::workbench::explorer {
namespace {

TEST(Snapshot, KeepsTheFirstFoldersAndSelectionsInTextOrder) {
  Explorer explorer;
  for (int i = 0; i < 3000; ++i) {
    explorer.expanded.insert("d" + std::to_string(10000 + i));
    explorer.selected.insert("s" + std::to_string(10000 + i));
  }
  explorer.focus = "s10005";
  const auto state = explorer_snapshot(explorer);
  ASSERT_EQ(state.expanded.size(), kSavedExpandedCap);
  EXPECT_EQ(state.expanded.front(), "d10000");
  EXPECT_EQ(state.expanded.back(), "d11999");
  ASSERT_EQ(state.selected.size(), kSavedSelectedCap);
  EXPECT_EQ(state.selected.back(), "s10199");
  EXPECT_EQ(state.focus, explorer.focus);

  Explorer again;
  EXPECT_EQ(restore_explorer(again, state).folders.size(), kSavedExpandedCap);
  EXPECT_EQ(again.focus, std::optional<std::string>("s10005"));
}

TEST(Snapshot, RevealInTreeRemovesTheFilter) {
  Explorer explorer;
  test::list(explorer, "", {test::file("f")});
  explorer.set_filter(ExplorerFilter{"x", {}, false, false});
  EXPECT_EQ(reveal_in_tree(explorer, "f"), Effect::nothing());
  EXPECT_FALSE(explorer.filter);
  EXPECT_EQ(explorer.take_reveal(), std::optional<std::size_t>(0));
}

}  // namespace
}  // namespace vem::workbench::explorer
