// The explorer model after finished file operations: results selected and
// revealed, moved entries at their new places, touched folders listed again.

#include "workbench/fileops/explorer_follow.h"

#include <gtest/gtest.h>

#include "workbench/explorer/model_builder.h"

namespace vem::workbench::fileops {
namespace {

using explorer::test::file;
using explorer::test::folder;
using explorer::test::list;
using Paths = std::vector<std::string>;

struct ExplorerFollowTest : ::testing::Test {
  explorer::Explorer model;
  void SetUp() override {
    list(model, "", {folder("docs"), folder("src"), file("a.txt"), file("b.txt")});
    list(model, "docs", {file("docs/x.md")});
  }
};

TEST_F(ExplorerFollowTest, CopiesAreAllSelectedAndTheirFolderListed) {
  const std::vector<MovedPair> done = {{"a.txt", "src/a.txt"}, {"b.txt", "src/b.txt"}};
  const Paths folders = explorer_after_transfer(model, false, done);
  EXPECT_EQ(model.selected, (std::unordered_set<std::string>{"src/a.txt", "src/b.txt"}));
  EXPECT_TRUE(model.is_expanded("src"));
  EXPECT_NE(std::find(folders.begin(), folders.end(), "src"), folders.end());
  EXPECT_TRUE(std::is_sorted(folders.begin(), folders.end()));
  for (const std::string& f : folders)
    EXPECT_TRUE(model.pending.contains(f)) << f;
}

TEST_F(ExplorerFollowTest, AMoveToTheRootListsTheRoot) {
  model.set_expanded("docs", true);
  const std::vector<MovedPair> done = {{"docs/x.md", "x.md"}};
  const Paths folders = explorer_after_transfer(model, true, done);
  EXPECT_NE(std::find(folders.begin(), folders.end(), ""), folders.end());
  EXPECT_TRUE(model.selected.contains("x.md"));
}

TEST_F(ExplorerFollowTest, ANewEntryListsTheFolderAboveTheOutermostNewFolder) {
  core::fileops::Created created{"src/util/a.rs", {"src/util"}};
  const Paths folders = explorer_after_create(model, created);
  EXPECT_NE(std::find(folders.begin(), folders.end(), "src/util"), folders.end());
  EXPECT_NE(std::find(folders.begin(), folders.end(), "src"), folders.end());
  EXPECT_TRUE(model.selected.contains("src/util/a.rs"));
}

TEST_F(ExplorerFollowTest, TrashedEntriesListTheirFolders) {
  const Paths trashed = {"docs/x.md", "a.txt", "docs/y.md"};
  EXPECT_EQ(folders_after_trash(model, trashed), (Paths{"", "docs"}));
  EXPECT_TRUE(model.pending.contains("docs"));
}

}  // namespace
}  // namespace vem::workbench::fileops
