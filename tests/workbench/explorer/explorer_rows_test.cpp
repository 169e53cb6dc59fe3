#include <gtest/gtest.h>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using test::list;
using test::row_labels;
using test::row_paths;
using Paths = std::vector<std::string>;

TEST(ExplorerRows, RootChildrenAtDepthZeroAndNoRowsWithoutARootListing) {
  Explorer explorer;
  EXPECT_TRUE(explorer.visible_rows().empty());
  list(explorer, "", {});
  EXPECT_TRUE(explorer.visible_rows().empty());
  list(explorer, "", {folder("src"), file("a.txt")});
  ASSERT_EQ(row_paths(explorer), (Paths{"src", "a.txt"}));
  EXPECT_EQ(explorer.rows[0].depth, 0u);
  EXPECT_FALSE(explorer.rows[0].expanded);
}

TEST(ExplorerRows, ExpandedFolderShowsItsChildrenAndLoadsUntilListed) {
  Explorer explorer;
  list(explorer, "", {folder("src"), file("z")});
  EXPECT_EQ(explorer.set_expanded("src", true), Effect::list({"src"}));
  ASSERT_EQ(row_paths(explorer), (Paths{"src", "z"}));
  EXPECT_TRUE(explorer.rows[0].loading);
  list(explorer, "src", {file("src/main.rs")});
  ASSERT_EQ(row_paths(explorer), (Paths{"src", "src/main.rs", "z"}));
  EXPECT_FALSE(explorer.rows[0].loading);
  EXPECT_EQ(explorer.rows[1].depth, 1u);
}

TEST(ExplorerRows, HiddenNamesAreLeftOutWhenHiddenFilesAreOff) {
  Explorer explorer;
  list(explorer, "", {folder(".config"), file(".env"), file("a.b")});
  explorer.set_view(false, true, false);
  EXPECT_EQ(row_paths(explorer), (Paths{"a.b"}));
}

TEST(ExplorerRows, IgnoredEntriesFollowTheTrackedSet) {
  Explorer explorer;
  list(explorer, "", {folder("build", true), file("log.txt", true), file("keep.txt")});
  explorer.set_expanded("build", true);
  list(explorer, "build", {file("build/tracked.cfg"), file("build/out.o")});

  // Shown: ignored entries are marked, children of an ignored folder too.
  explorer.rebuild();
  ASSERT_EQ(row_paths(explorer),
            (Paths{"build", "build/out.o", "build/tracked.cfg", "keep.txt", "log.txt"}));
  EXPECT_TRUE(explorer.rows[0].ignored);
  EXPECT_TRUE(explorer.rows[1].ignored);
  EXPECT_FALSE(explorer.rows[3].ignored);

  // Hidden: only the way to a tracked file stays.
  explorer.set_view(true, false, false);
  EXPECT_EQ(row_paths(explorer), (Paths{"keep.txt"}));
  const std::vector<std::string> tracked = {"build/tracked.cfg"};
  explorer.set_tracked_ignored(tracked);
  ASSERT_EQ(row_paths(explorer), (Paths{"build", "build/tracked.cfg", "keep.txt"}));
  EXPECT_TRUE(explorer.rows[0].ignored);
  EXPECT_FALSE(explorer.rows[1].ignored);

  // The same set again changes nothing.
  explorer.rebuild();
  explorer.set_tracked_ignored(tracked);
  EXPECT_FALSE(explorer.stale);
}

TEST(ExplorerRows, CompactChainsFormOnlyThroughPlainExpandedListedFolders) {
  Explorer explorer;
  explorer.set_view(true, true, true);
  list(explorer, "", {folder("a"), folder("x")});
  EXPECT_EQ(explorer.set_expanded("a", true), Effect::list({"a"}));
  EXPECT_EQ(list(explorer, "a", {folder("a/b")}), Effect::list({"a/b"}));
  EXPECT_EQ(list(explorer, "a/b", {folder("a/b/c")}), Effect::list({"a/b/c"}));
  list(explorer, "a/b/c", {file("a/b/c/f")});
  EXPECT_EQ(row_labels(explorer), (Paths{"a/b/c", "f", "x"}));
  EXPECT_EQ(explorer.rows[0].depth, 0u);
  EXPECT_EQ(explorer.rows[1].depth, 1u);

  // A file beside a/b/c stops the chain at a/b.
  list(explorer, "a/b", {folder("a/b/c"), file("a/b/readme")});
  EXPECT_EQ(row_labels(explorer), (Paths{"a/b", "c", "f", "readme", "x"}));

  explorer.set_expanded("x", true);
  list(explorer, "x", {folder("x/a")});
  list(explorer, "x/a", {test::link_to_folder("x/a/b")});
  const auto& rows = explorer.visible_rows();
  ASSERT_EQ(rows.back().path, "x/a/b");
  EXPECT_EQ(rows[rows.size() - 2].label(), "x/a");  // the chain stops before a link
  EXPECT_EQ(rows[rows.size() - 2].compact_from, std::optional<std::string>("x"));

  // A chain below a top-level folder is labelled without it.
  Row below;
  below.path = "x/a/b";
  below.compact_from = "x/a";
  EXPECT_EQ(below.label(), "a/b");

  Row chain;
  chain.path = "app/src/main/res";
  chain.compact_from = "app/src";
  EXPECT_EQ(chain.label(), "src/main/res");
}

TEST(ExplorerRows, CollapsedFolderGivesAnOrdinaryRowEvenWithCompactFolders) {
  Explorer explorer;
  explorer.set_view(true, true, true);
  list(explorer, "", {folder("a"), file("z")});
  list(explorer, "a", {folder("a/b", true)});  // listed, not expanded
  EXPECT_EQ(row_labels(explorer), (Paths{"a", "z"}));
  explorer.set_expanded("a", true);
  EXPECT_EQ(row_labels(explorer), (Paths{"a", "b", "z"}));  // an ignored child forms no chain
}

TEST(ExplorerRows, FilterModeShowsMatchesAndAncestorsAsAnOpenTree) {
  Explorer explorer;
  list(explorer, "", {folder("zzz")});
  explorer.set_view(false, false, false);
  ExplorerFilter filter;
  filter.query = "a";
  filter.matches = {{"src/a/main.rs", false}, {"docs", true}};
  explorer.set_filter(filter);
  ASSERT_EQ(row_paths(explorer), (Paths{"docs", "src", "src/a", "src/a/main.rs"}));
  const auto& rows = explorer.rows;
  EXPECT_FALSE(rows[0].expanded);
  EXPECT_TRUE(rows[1].expanded);
  EXPECT_EQ(rows[2].depth, 1u);
  EXPECT_EQ(rows[3].depth, 2u);

  explorer.rebuild();
  explorer.set_filter(filter);
  EXPECT_FALSE(explorer.stale);
  explorer.set_filter(std::nullopt);
  EXPECT_EQ(row_paths(explorer), (Paths{"zzz"}));
}

TEST(ExplorerRows, InIgnoredFolderLooksUpTheKnownAncestors) {
  Explorer explorer;
  list(explorer, "", {folder("out", true), folder("src")});
  list(explorer, "out", {folder("out/deep")});
  list(explorer, "src", {folder("src/gen", true)});
  EXPECT_FALSE(explorer.in_ignored_folder(""));
  EXPECT_TRUE(explorer.in_ignored_folder("out"));
  EXPECT_TRUE(explorer.in_ignored_folder("out/deep"));
  EXPECT_TRUE(explorer.in_ignored_folder("src/gen/x"));
  EXPECT_FALSE(explorer.in_ignored_folder("src"));
  EXPECT_FALSE(explorer.in_ignored_folder("unknown/a"));
}

TEST(Effect, MergesByTheRules) {
  EXPECT_EQ(Effect::list({"a", "b"}).and_also(Effect::list({"b", "c"})),
            Effect::list({"a", "b", "c"}));
  EXPECT_EQ(Effect::nothing().and_also(Effect::open("f")), Effect::open("f"));
  EXPECT_EQ(Effect::open("f").and_also(Effect::list({"a"})), Effect::open("f"));
  EXPECT_EQ(Effect::list({"a"}).and_also(Effect::open("f")), Effect::list({"a"}));
}

TEST(ParentDir, TakesTheTextBeforeTheLastSlash) {
  EXPECT_EQ(parent_dir("a/b/c"), "a/b");
  EXPECT_EQ(parent_dir("a"), "");
  EXPECT_EQ(parent_dir("/a"), "");
}

}  // namespace
}  // namespace vem::workbench::explorer
