#include "core/git/history.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"

namespace vem::core::git {
namespace {

using std::string_literals::operator""s;
using test::await_task;
using test::GitRepo;

const std::string kA(40, 'a');
const std::string kB(40, 'b');
const std::string kC(64, 'c');

TEST(FileHistory, Parse) {
  const std::string output = "noise\x01"s + kA + "\0Ada\0+17\0newest\0\0new.rs\0"s + "\x01"s + kB +
                             "\0Bo\0x\0middle\0\n\0"s + "\x01"s + "short\0a\0b\0"s + "\x01"s +
                             "bad\0a\0b\0c\0"s + "\x01"s + kC + "\0C\0-1\0old\0\0\nold.rs\n\0"s;
  const std::vector<FileCommit> expected{
      {kA, "Ada", 17, "newest", "new.rs"},
      {kB, "Bo", 0, "middle", "new.rs"},
      {kC, "C", -1, "old", "old.rs"},
  };
  EXPECT_EQ(parse_file_history(output, "given.rs"), expected);
  EXPECT_EQ(parse_file_history("\x01"s + kA + "\0A\0 1\0s\0\n"s, "given.rs"),
            (std::vector<FileCommit>{{kA, "A", 0, "s", "given.rs"}}));
  EXPECT_TRUE(parse_file_history("no records", "x").empty());
}

TEST(LineHistory, Parse) {
  const std::string output =
      "\x01"s + kA +
      "\0A\0 1\0one\0\ndiff --git a/src/a.rs b/src/a.rs\n--- a/src/a.rs\n+++ b/src/a.rs\r\n@@ -1 +1 @@\n"s +
      "\x01"s + kB + "\0B\0 2\0two\0\n@@ -1 +1 @@\n+++ b/late.rs\n"s + "\x01"s + kA +
      "\0C\0 3\0three\0\n+++ b/../escape.rs\n"s + "\x01"s + kA + "\0D\0 4\0four"s;
  const std::vector<FileCommit> expected{
      {kA, "A", 0, "one", "src/a.rs"},
      {kB, "B", 0, "two", "given.rs"},
      {kA, "C", 0, "three", "given.rs"},
  };
  EXPECT_EQ(parse_line_history(output, "given.rs"), expected);
}

TEST(CompareLog, BothSides) {
  GitRepo repo;
  repo.commit_file("f", "1\n", "base");
  repo.git({"switch", "-q", "-c", "side"});
  const std::string side = repo.commit_file("s", "1\n", "side work");
  repo.git({"switch", "-q", "main"});
  auto only_side = await_task(compare_log(repo.root(), "refs/heads/main..refs/heads/side"));
  ASSERT_TRUE(only_side) << only_side.error().to_string();
  ASSERT_EQ(only_side->size(), 1u);
  EXPECT_EQ(only_side->at(0).hash, side);
  EXPECT_EQ(only_side->at(0).subject, "side work");
  EXPECT_EQ(only_side->at(0).path, "");
  EXPECT_TRUE(
      await_task(compare_log(repo.root(), "refs/heads/side..refs/heads/main")).value().empty());
  EXPECT_TRUE(
      await_task(compare_log(repo.root(), "nope..main")).error().is<CoreError::ToolFailed>());
}

TEST(FileHistory, FromARealRename) {
  GitRepo repo;
  repo.commit_file("old.rs", "a\nb\nc\nd\n", "create");
  repo.git({"mv", "old.rs", "new.rs"});
  repo.git({"commit", "-q", "-m", "rename"});
  const std::string output =
      repo.git({"log", "--follow", "-z", "--name-only", "--format=%x01%H%x00%an%x00%at%x00%s", "-n",
                "500", "--", "new.rs"});
  const auto commits = parse_file_history(output, "new.rs");
  ASSERT_EQ(commits.size(), 2u);
  EXPECT_EQ(commits[0].path, "new.rs");
  EXPECT_EQ(commits[1].path, "old.rs");
}

}  // namespace
}  // namespace vem::core::git
