// Folder listings in their fixed order, on real folders with links.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/support/temp_tree.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

std::vector<std::string> names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> result;
  for (const DirEntry& entry : entries)
    result.push_back(entry.name);
  return result;
}

TEST(DirListing, FoldersFirstThenUnicodeLowerCaseThenExactName) {
  TempTree tree;
  for (const char* file : {"b", "B", "a", "apple", "Zebra", "file9", "file10", "Éclair", "eclair",
                           "ÄRGER", "ärger", "zz", "Σ", "ω", ".hidden"}) {
    tree.write(std::string("p/") + file, "");
  }
  tree.mkdir("p/zzz");
  tree.mkdir("p/Docs");
  const Result<Workspace> workspace = Workspace::open(tree / "p");
  const auto listing = workspace->list_dir("", {});
  ASSERT_TRUE(listing.has_value()) << listing.error().to_string();
  // "é" (C3 A9) and "ä" (C3 A4) sort after every ASCII letter by their bytes;
  // "σ" (CF 83) before "ω" (CF 89).
  const std::vector<std::string> expected = {"Docs",  "zzz",    ".hidden", "a",     "apple", "B",
                                             "b",     "eclair", "file10",  "file9", "Zebra", "zz",
                                             "ÄRGER", "ärger",  "Éclair",  "Σ",     "ω"};
  EXPECT_EQ(names(*listing), expected);
}

TEST(DirListing, KindsAndLinks) {
  TempTree tree;
  tree.write("p/aaa.txt", "");
  tree.mkdir("p/real-dir");
  tree.link("p/dir-link", "real-dir");
  tree.link("p/file-link", "aaa.txt");
  tree.link("p/broken", "missing");
  tree.link("p/loop", "loop");
  ASSERT_EQ(::mkfifo((tree / "p/pipe").c_str(), 0600), 0);
  const Result<Workspace> workspace = Workspace::open(tree / "p");
  const auto listing = workspace->list_dir("", {});
  ASSERT_TRUE(listing.has_value());

  const std::vector<DirEntry> expected = {
      {"dir-link", "dir-link", EntryKind::Directory, true, false},
      {"real-dir", "real-dir", EntryKind::Directory, false, false},
      {"aaa.txt", "aaa.txt", EntryKind::File, false, false},
      {"broken", "broken", EntryKind::BrokenLink, true, false},
      {"file-link", "file-link", EntryKind::File, true, false},
      {"loop", "loop", EntryKind::BrokenLink, true, false},
      {"pipe", "pipe", EntryKind::Other, false, false},
  };
  EXPECT_EQ(*listing, expected);
}

TEST(DirListing, PathsKeepTheFolderAsWrittenAndLeaveOutExactNames) {
  TempTree tree;
  tree.write("p/src/main.c", "");
  tree.write("p/src/node_modules/x", "");
  tree.write("p/src/Target", "");
  const Result<Workspace> workspace = Workspace::open(tree / "p");
  const std::vector<std::string> leave_out = {"node_modules", "target"};

  for (const auto& [folder, prefix] : std::vector<std::pair<std::string, std::string>>{
           {"src", "src/"}, {"src/", "src/"}, {"src//", "src/"}, {"./src", "./src/"}}) {
    const auto listing = workspace->list_dir(folder, leave_out);
    ASSERT_TRUE(listing.has_value()) << folder;
    ASSERT_EQ(names(*listing), (std::vector<std::string>{"main.c", "Target"})) << folder;
    EXPECT_EQ((*listing)[0].path, prefix + "main.c") << folder;
  }
  EXPECT_EQ(workspace->list_dir("", {})->front().path, "src");
  EXPECT_EQ(workspace->list_dir("/", {}).error().to_string(), "access denied: /");
}

TEST(DirListing, FailsForWhatIsNoReadableFolder) {
  TempTree tree;
  tree.write("p/file.txt", "");
  const Result<Workspace> workspace = Workspace::open(tree / "p");
  const auto file = workspace->list_dir("file.txt", {});
  ASSERT_FALSE(file.has_value());
  EXPECT_EQ(file.error().to_string(), "I/O error: Not a directory (os error 20)");
  const auto missing = workspace->list_dir("missing", {});
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(missing.error().is<CoreError::Io>());
}

}  // namespace
}  // namespace vem::core::workspace
