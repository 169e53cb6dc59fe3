#include "core/git/conflict.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/git/status.h"
#include "core/workspace/file_version.h"

namespace vem::core::git::conflict {
namespace {

using test::await_task;
using test::GitRepo;
using test::TempTree;

TEST(MarkerSize, GrowsPastTheLongestRun) {
  EXPECT_EQ(marker_size("a\n", std::nullopt, "b\n"), 7u);
  EXPECT_EQ(marker_size("x\n=======\n", "", ""), 8u);
  EXPECT_EQ(marker_size("", "<<<<<<<<<< x\r\n", ""), 11u);
  EXPECT_EQ(marker_size("||||||\n", "", ""), 7u);
}

TEST(ParseMerged, Chunks) {
  const std::string text =
      "top\n<<<<<<< ours\nmine\r\n||||||| base\nb\n======= label\ntheirs\n=======x\n>>>>>>> "
      "theirs\n<<<<<<<< content\nmid\n<<<<<<<\nA\n=======\nB\n>>>>>>>\n";
  auto chunks = parse_merged(text, 7);
  ASSERT_TRUE(chunks) << chunks.error().to_string();
  const std::vector<Chunk> expected{
      Common{"top\n"},
      Conflict{"mine\r\n", std::string("b\n"), "theirs\n=======x\n"},
      Common{"<<<<<<<< content\nmid\n"},
      Conflict{"A\n", std::nullopt, "B\n"},
  };
  EXPECT_EQ(*chunks, expected);
  EXPECT_TRUE(parse_merged("", 7).value().empty());
  EXPECT_EQ(parse_merged("plain", 7).value(), (std::vector<Chunk>{Common{"plain"}}));
  auto empty_base = parse_merged("<<<<<<< a\r\n||||||| b\r\n=======\r\n>>>>>>> c\r\n", 7);
  EXPECT_EQ(empty_base.value(), (std::vector<Chunk>{Conflict{"", std::string(), ""}}));
  for (const std::string& open :
       std::vector<std::string>{"<<<<<<<\nx\n", "<<<<<<<\nx\n|||||||\n", "<<<<<<<\n=======\n"}) {
    auto bad = parse_merged(open, 7);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().to_string(), "git failed: unterminated conflict in the merged text");
  }
}

TEST(Assemble, NeedsEveryResolution) {
  const std::vector<Chunk> chunks{Common{"a\n"}, Conflict{"o\n", std::nullopt, "t\n"},
                                  Common{"z\n"}};
  EXPECT_EQ(assemble(chunks, {"r\n"}), "a\nr\nz\n");
  EXPECT_EQ(assemble(chunks, {}), std::nullopt);
  EXPECT_EQ(assemble(chunks, {std::nullopt}), std::nullopt);
  EXPECT_EQ(assemble({Common{"only"}}, {}), "only");
}

TEST(MarkerLines, Cases) {
  EXPECT_EQ(marker_lines("<<<<<<<\nx\n>>>>>>> label\n=======\r\n=======  \n<<<<<<\n||||||||| b\n"
                         "<<<<<<<x\n\n"),
            (std::vector<std::size_t>{0, 2, 3, 6}));
}

TEST(ConflictFile, BinarySides) {
  ConflictFile file;
  file.ours.content = "text\n";
  EXPECT_FALSE(file.is_binary());
  file.theirs.mode = "160000";
  EXPECT_TRUE(file.is_binary());
  file.theirs = Side{"100644", std::string(8000, 'a') + std::string(1, '\0')};
  EXPECT_FALSE(file.is_binary());
  file.base.content = std::string("a\0", 2);
  EXPECT_TRUE(file.is_binary());
  file.base.content = "\xff";
  EXPECT_TRUE(file.is_binary());
}

TEST(WriteResult, RefusesStaleFilesAndLinks) {
  TempTree tree;
  TempTree outside;
  const auto root = tree.mkdir("repo");
  tree.write("repo/f.txt", "old\n");
  const std::string old_hash = workspace::content_hash("old\n");
  EXPECT_TRUE(
      write_result(root, "f.txt", "new\n", std::nullopt).error().is<CoreError::ChangedOnDisk>());
  EXPECT_TRUE(write_result(root, "f.txt", "new\n", "x").error().is<CoreError::ChangedOnDisk>());
  EXPECT_EQ(write_result(root, "f.txt", "new\n", old_hash).value(),
            workspace::content_hash("new\n"));
  EXPECT_EQ(TempTree::read(root / "f.txt"), "new\n");
  EXPECT_TRUE(write_result(root, "gone.txt", "x", old_hash).error().is<CoreError::ChangedOnDisk>());
  ASSERT_TRUE(write_result(root, "deep/er/n.txt", "n\n", std::nullopt));
  EXPECT_EQ(TempTree::read(root / "deep/er/n.txt"), "n\n");

  tree.link("repo/link.txt", root / "f.txt");
  EXPECT_EQ(write_result(root, "link.txt", "x", std::nullopt).error().to_string(),
            "invalid argument: link.txt is a symbolic link: choose a side instead.");
  // A link among the folders would lead the write outside the work tree.
  tree.link("repo/out", outside.path());
  auto through = write_result(root, "out/new.txt", "x", std::nullopt);
  ASSERT_FALSE(through);
  EXPECT_EQ(through.error().to_string(),
            "invalid argument: out/new.txt is a symbolic link: choose a side instead.");
  EXPECT_FALSE(std::filesystem::exists(outside / "new.txt"));
  EXPECT_EQ(write_result(root, "../x", "x", std::nullopt).error().to_string(),
            "invalid argument: invalid path: ../x");
}

// Three-way merge text that git itself made for a real conflict.
TEST(Conflicts, FromARealMergeAndRebase) {
  for (const bool rebase : {false, true}) {
    SCOPED_TRACE(rebase ? "rebase" : "merge");
    GitRepo repo;
    repo.commit_file("f.txt", "1\n2\n3\n", "base");
    repo.git({"switch", "-q", "-c", "side"});
    repo.commit_file("f.txt", "1\nside\n3\n", "side");
    repo.git({"switch", "-q", "main"});
    repo.commit_file("f.txt", "1\nmain\n3\n", "main");
    if (rebase) {
      repo.git({"switch", "-q", "side"});
      repo.git({"rebase", "main"}, 1);
    } else {
      repo.git({"merge", "side"}, 1);
    }
    auto status_result = await_task(git::status(repo.root()));
    ASSERT_TRUE(status_result);
    ASSERT_EQ(status_result->entries.size(), 1u);
    EXPECT_EQ(status_result->entries[0].conflict, ConflictKind::BothModified);

    repo.write("o", repo.git({"show", ":2:f.txt"}));
    repo.write("b", repo.git({"show", ":1:f.txt"}));
    repo.write("t", repo.git({"show", ":3:f.txt"}));
    const std::size_t size = marker_size(repo.read("b"), repo.read("o"), repo.read("t"));
    const std::string merged =
        repo.git({"merge-file", "-p", "--diff3", "--marker-size=" + std::to_string(size), "-L",
                  "ours", "-L", "base", "-L", "theirs", "o", "b", "t"},
                 1);
    auto chunks = parse_merged(merged, size);
    ASSERT_TRUE(chunks) << chunks.error().to_string();
    ASSERT_EQ(chunks->size(), 3u);
    const auto& conflict = std::get<Conflict>((*chunks)[1]);
    EXPECT_EQ(conflict.base, "2\n");
    EXPECT_EQ(conflict.ours, "main\n");
    EXPECT_EQ(conflict.theirs, "side\n");

    EXPECT_EQ(await_task(mark_resolved(repo.root(), "f.txt", false)).error().to_string(),
              "invalid argument: f.txt still has conflict markers (line 2). Resolve them first.");
    const auto text = assemble(*chunks, {"both\n"});
    ASSERT_TRUE(text);
    auto hash =
        write_result(repo.root(), "f.txt", *text, workspace::content_hash(repo.read("f.txt")));
    ASSERT_TRUE(hash) << hash.error().to_string();
    ASSERT_TRUE(await_task(mark_resolved(repo.root(), "f.txt", false)));
    EXPECT_EQ(repo.git({"show", ":f.txt"}), "1\nboth\n3\n");
  }
}

TEST(MarkResolved, DeletedAndAcceptedFiles) {
  GitRepo repo;
  repo.commit_file("f.txt", "1\n", "base");
  repo.git({"switch", "-q", "-c", "side"});
  repo.git({"rm", "-q", "f.txt"});
  repo.git({"commit", "-q", "-m", "delete"});
  repo.git({"switch", "-q", "main"});
  repo.commit_file("f.txt", "2\n", "change");
  repo.git({"merge", "side"}, 1);
  std::filesystem::remove(repo.root() / "f.txt");
  ASSERT_TRUE(await_task(mark_resolved(repo.root(), "f.txt", false)));
  EXPECT_EQ(repo.git({"ls-files", "--", "f.txt"}), "");

  GitRepo other;
  other.write("m.txt", "a\n<<<<<<< x\n");
  ASSERT_TRUE(await_task(mark_resolved(other.root(), "m.txt", true)));
  other.write("bin", "\xff\n=======\n");
  ASSERT_TRUE(await_task(mark_resolved(other.root(), "bin", false)));
}

}  // namespace
}  // namespace vem::core::git::conflict
