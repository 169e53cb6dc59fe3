#include <gtest/gtest.h>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using test::list;

TEST(Expansion, CollapsingMovesSelectionAndFocusInsideToTheFolder) {
  Explorer explorer;
  list(explorer, "", {folder("a"), file("b.txt")});
  explorer.set_expanded("a", true);
  list(explorer, "a", {file("a/c.txt")});
  explorer.select(std::string("a/c.txt"));
  explorer.selected.insert("b.txt");
  EXPECT_EQ(explorer.set_expanded("a", false), Effect::nothing());
  EXPECT_EQ(explorer.selected, (std::unordered_set<std::string>{"a", "b.txt"}));
  EXPECT_EQ(explorer.focus, std::optional<std::string>("a"));
  EXPECT_EQ(explorer.anchor, std::optional<std::string>("a"));
  EXPECT_TRUE(explorer.listings.contains("a"));  // the subtree stays known
}

TEST(Expansion, ExpandingListsOnceAndTheRootNeverCollapses) {
  Explorer explorer;
  list(explorer, "", {folder("a")});
  EXPECT_EQ(explorer.set_expanded("a", true), Effect::list({"a"}));
  EXPECT_TRUE(explorer.pending.contains("a"));
  explorer.set_expanded("a", false);
  EXPECT_EQ(explorer.set_expanded("a", true), Effect::nothing());  // still pending
  explorer.rebuild();
  EXPECT_EQ(explorer.set_expanded("", false), Effect::nothing());
  EXPECT_TRUE(explorer.expanded.contains(""));
  EXPECT_FALSE(explorer.stale);
}

TEST(Expansion, CompactFoldersOpenTheSingleChildChainOnlyWhenOn) {
  Explorer off;
  list(off, "", {folder("a"), file("z")});
  list(off, "a", {folder("a/b")});
  EXPECT_EQ(off.set_expanded("a", true), Effect::nothing());
  EXPECT_FALSE(off.expanded.contains("a/b"));

  Explorer on;
  on.set_view(true, true, true);
  list(on, "", {folder("a"), file("z")});
  list(on, "a", {folder("a/b")});
  EXPECT_EQ(on.set_expanded("a", true), Effect::list({"a/b"}));
  EXPECT_TRUE(on.expanded.contains("a/b"));
}

TEST(Expansion, CollapseAllLeavesOnlyTheRootAndEndsExpandAll) {
  Explorer explorer;
  list(explorer, "", {folder("a"), folder("c")});
  for (const char* path : {"a", "a/b", "c"})
    explorer.expanded.insert(path);
  explorer.select(std::string("a/b/x"));
  explorer.expand_all_run = ExpandAll{"", 3};
  explorer.collapse_all();
  EXPECT_EQ(explorer.expanded, (std::unordered_set<std::string>{""}));
  EXPECT_FALSE(explorer.expand_all_run);
  EXPECT_EQ(explorer.focus, std::optional<std::string>("a"));
}

TEST(Expansion, ForgetSubtreeDropsThePathAndWhatIsInsideIt) {
  Explorer explorer;
  list(explorer, "", {folder("a"), folder("ab")});
  for (const char* path : {"a", "a/b", "ab"}) {
    explorer.expanded.insert(path);
    explorer.listings[path];
  }
  explorer.select(std::string("a/b"));
  explorer.forget_subtree("a");
  EXPECT_FALSE(explorer.listings.contains("a"));
  EXPECT_FALSE(explorer.listings.contains("a/b"));
  EXPECT_TRUE(explorer.listings.contains("ab"));
  EXPECT_TRUE(explorer.expanded.contains("ab"));
  EXPECT_FALSE(explorer.focus);
  EXPECT_FALSE(explorer.anchor);

  explorer.select(std::string("x/a/b"));
  explorer.forget_subtree("x/a");
  EXPECT_EQ(explorer.focus, std::optional<std::string>("x"));
  EXPECT_EQ(explorer.selected, (std::unordered_set<std::string>{"x"}));
}

TEST(Expansion, ExpandAllStopsAtItsBudgetOnADeepChain) {
  Explorer explorer;
  std::string path;
  list(explorer, "", {folder("d0")});
  Effect effect = explorer.expand_all("");
  int listed = 0;
  for (int depth = 0; depth < 1000; ++depth) {
    const std::string parent = path;
    path = parent.empty() ? "d0" : parent + "/d" + std::to_string(depth);
    if (!explorer.pending.contains(path)) break;
    const std::string child = path + "/d" + std::to_string(depth + 1);
    effect = list(explorer, path, {folder(child)});
    ++listed;
  }
  // The root plus 500 folders below it are expanded, and nothing further.
  EXPECT_EQ(explorer.expanded.size(), 501u);
  EXPECT_FALSE(explorer.expand_all_run);
  EXPECT_EQ(listed, 500);
  EXPECT_EQ(effect, Effect::nothing());
}

TEST(Expansion, ExpandAllSkipsLinksAndIgnoredFolders) {
  Explorer explorer;
  list(explorer, "", {folder("src"), folder("out", true), test::link_to_folder("ln"), file("f")});
  EXPECT_EQ(explorer.expand_all(""), Effect::list({"src"}));
  EXPECT_TRUE(explorer.expand_all_run);
  list(explorer, "src", {});
  EXPECT_FALSE(explorer.expand_all_run);
}

}  // namespace
}  // namespace vem::workbench::explorer
