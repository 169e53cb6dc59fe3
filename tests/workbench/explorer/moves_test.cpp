#include <gtest/gtest.h>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using test::list;
using test::row_paths;
using Moves = std::vector<std::pair<std::string, std::string>>;
using Paths = std::vector<std::string>;

TEST(Moved, NoMovesChangeNothing) {
  Explorer explorer;
  list(explorer, "", {file("a")});
  explorer.rebuild();
  EXPECT_EQ(explorer.moved({}), Effect::nothing());
  EXPECT_FALSE(explorer.stale);
}

TEST(Moved, RenamingAnExpandedFolderCarriesItsSubtree) {
  Explorer explorer;
  list(explorer, "", {folder("src"), file("z")});
  explorer.set_expanded("src", true);
  list(explorer, "src", {file("src/a.rs"), folder("src/util")});
  explorer.set_expanded("src/util", true);
  list(explorer, "src/util", {file("src/util/x.rs")});
  explorer.select(std::string("src/util/x.rs"));
  explorer.reveal = "src/util/x.rs";

  const Moves moves = {{"src", "lib"}};
  EXPECT_EQ(explorer.moved(moves), Effect::list({"", "lib", "lib/util"}));
  EXPECT_EQ(row_paths(explorer), (Paths{"lib", "lib/util", "lib/util/x.rs", "lib/a.rs", "z"}));
  EXPECT_TRUE(explorer.expanded.contains("lib/util"));
  EXPECT_FALSE(explorer.expanded.contains("src"));
  EXPECT_TRUE(explorer.expanded.contains(""));
  EXPECT_EQ(explorer.focus, std::optional<std::string>("lib/util/x.rs"));
  EXPECT_EQ(explorer.anchor, explorer.focus);
  EXPECT_EQ(explorer.reveal, explorer.focus);
  EXPECT_EQ(explorer.selected, (std::unordered_set<std::string>{"lib/util/x.rs"}));
  EXPECT_TRUE(explorer.pending.contains("lib/util"));
}

TEST(Moved, AFileMovedIntoAnUnlistedFolderLeavesAtOnce) {
  Explorer explorer;
  list(explorer, "", {folder("dst"), file("f")});
  const Moves moves = {{"f", "dst/f"}};
  EXPECT_EQ(explorer.moved(moves), Effect::list({""}));
  EXPECT_EQ(row_paths(explorer), (Paths{"dst"}));
}

TEST(Moved, AMoveThatReplacedAnEntryLeavesOneEntry) {
  Explorer explorer;
  list(explorer, "", {folder("d"), file("f")});
  explorer.set_expanded("d", true);
  list(explorer, "d", {file("d/f")});
  const Moves moves = {{"f", "d/f"}};
  explorer.moved(moves);
  EXPECT_EQ(row_paths(explorer), (Paths{"d", "d/f"}));
}

TEST(Moved, TheNearestMovedAncestorWinsAndTheLaterOfTwoSameSourcesToo) {
  Explorer explorer;
  list(explorer, "", {folder("a"), file("b")});
  explorer.selected = {"a/x/y", "a/z"};
  const Moves moves = {{"a", "c"}, {"a/x", "d"}};
  explorer.moved(moves);
  EXPECT_EQ(explorer.selected, (std::unordered_set<std::string>{"d/y", "c/z"}));

  Explorer twice;
  list(twice, "", {file("f"), file("k")});
  twice.select(std::string("f"));
  const Moves same = {{"f", "g"}, {"f", "h"}};
  twice.moved(same);
  EXPECT_EQ(twice.focus, std::optional<std::string>("h"));
  EXPECT_EQ(row_paths(twice), (Paths{"g", "k"}));
}

}  // namespace
}  // namespace vem::workbench::explorer
