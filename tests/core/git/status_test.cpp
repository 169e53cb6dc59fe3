#include "core/git/status.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"

namespace vem::core::git {
namespace {

using test::await_task;
using test::GitRepo;

std::string nul_joined(std::initializer_list<std::string_view> records) {
  std::string bytes;
  for (const auto record : records) {
    bytes += record;
    bytes.push_back('\0');
  }
  return bytes;
}

TEST(ParseStatus, FreshRepositoryWithOneUntrackedFile) {
  auto parsed =
      parse_status_v2(nul_joined({"# branch.oid (initial)", "# branch.head main", "? a.txt"}));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->branch, (BranchInfo{"main", std::nullopt, std::nullopt, 0, 0}));
  ASSERT_EQ(parsed->entries.size(), 1u);
  EXPECT_EQ(parsed->entries[0], (StatusEntry{"a.txt", std::nullopt, std::nullopt, std::nullopt,
                                             ChangeKind::Untracked}));
}

TEST(ParseStatus, Headers) {
  const std::string id(40, 'c');
  auto parsed = parse_status_v2(
      nul_joined({"# branch.oid " + id, "# branch.head (detached)", "# branch.upstream origin/x y",
                  "# branch.ab +3 -0", "# stash 2"}));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->branch, (BranchInfo{std::nullopt, std::string(10, 'c'), "origin/x y", 3, 0}));
  parsed = parse_status_v2(nul_joined({"# branch.ab +x -2"}));
  EXPECT_EQ(parsed->branch.ahead, 0u);
  EXPECT_EQ(parsed->branch.behind, 2u);
}

TEST(ParseStatus, Records) {
  auto parsed = parse_status_v2(
      nul_joined({"1 .M N... 100644 100644 100644 e69d e69d a b.txt",
                  "2 R. N... 100644 100644 100644 e69d e69d R100 new.txt", "old.txt",
                  "u UU N... 100644 100644 100644 100644 e1 e2 e3 c.txt",
                  "u AU N... 100644 100644 100644 100644 e1 e2 e3 d.txt",
                  "u UD N... 100644 100644 100644 100644 e1 e2 e3 e.txt",
                  "u XY N... 100644 100644 100644 100644 e1 e2 e3 f.txt", "! build/", "? n\xff"}));
  ASSERT_TRUE(parsed) << parsed.error().to_string();
  const std::vector<StatusEntry> expected{
      {"a b.txt", std::nullopt, std::nullopt, std::nullopt, ChangeKind::Modified},
      {"new.txt", "old.txt", std::nullopt, ChangeKind::Renamed, std::nullopt},
      {"c.txt", std::nullopt, ConflictKind::BothModified, ChangeKind::Conflicted,
       ChangeKind::Conflicted},
      {"d.txt", std::nullopt, ConflictKind::AddedByUs, ChangeKind::Conflicted,
       ChangeKind::Conflicted},
      {"e.txt", std::nullopt, ConflictKind::DeletedByThem, ChangeKind::Conflicted,
       ChangeKind::Conflicted},
      {"f.txt", std::nullopt, std::nullopt, ChangeKind::Conflicted, ChangeKind::Conflicted},
      {"n\uFFFD", std::nullopt, std::nullopt, std::nullopt, ChangeKind::Untracked},
  };
  EXPECT_EQ(parsed->entries, expected);
  // A rename whose old path is missing at the end of the data.
  parsed = parse_status_v2("2 R. N... 100644 100644 100644 e69d e69d R100 new.txt");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->entries[0].old_path, std::nullopt);
}

TEST(ParseStatus, MalformedRecordsRejectTheWholeOutput) {
  const std::string long_record = "x" + std::string(200, 'y');
  struct Case {
    std::string bytes;
    std::string message;
  };
  const std::vector<Case> cases{
      {nul_joined({"? ok", long_record}), long_record.substr(0, 80)},
      {nul_joined({"1 .M N... 100644 100644 100644 e69d e69d"}),
       "1 .M N... 100644 100644 100644 e69d e69d"},
      {nul_joined({"1 M N... 100644 100644 100644 e69d e69d a"}),
       "1 M N... 100644 100644 100644 e69d e69d a"},
      {nul_joined({"u UU N... 1 2 3 4 h1 h2 h3"}), "u UU N... 1 2 3 4 h1 h2 h3"},
      {nul_joined({"?"}), "?"},
  };
  for (const Case& c : cases) {
    auto parsed = parse_status_v2(c.bytes);
    ASSERT_FALSE(parsed) << c.bytes;
    EXPECT_EQ(parsed.error().to_string(), "git failed: unexpected status record: " + c.message);
  }
}

TEST(Status, EveryEntryKindFromARealRepository) {
  GitRepo repo;
  repo.commit_file("kept.txt", "a\n", "one");
  repo.commit_file("old name.txt", "rename me\n", "two");
  repo.write(".gitignore", "*.log\n");
  repo.write("kept.txt", "b\n");
  repo.git({"mv", "old name.txt", "new name.txt"});
  repo.write("with\nnewline", "x");
  repo.write("bad\xff.txt", "x");
  repo.write("debug.log", "x");
  auto status_result = await_task(git::status(repo.root()));
  ASSERT_TRUE(status_result) << status_result.error().to_string();
  EXPECT_EQ(status_result->branch.head, "main");
  EXPECT_EQ(status_result->branch.oid, repo.head().substr(0, 10));
  EXPECT_FALSE(status_result->truncated);
  EXPECT_EQ(status_result->root, repo.root().string());
  const auto find = [&](std::string_view path) -> const StatusEntry* {
    for (const auto& e : status_result->entries) {
      if (e.path == path) return &e;
    }
    return nullptr;
  };
  ASSERT_NE(find("kept.txt"), nullptr);
  EXPECT_EQ(find("kept.txt")->worktree, ChangeKind::Modified);
  ASSERT_NE(find("new name.txt"), nullptr);
  EXPECT_EQ(find("new name.txt")->old_path, "old name.txt");
  EXPECT_EQ(find("new name.txt")->index, ChangeKind::Renamed);
  ASSERT_NE(find("with\nnewline"), nullptr);
  ASSERT_NE(find("bad\uFFFD.txt"), nullptr);
  EXPECT_NE(find(".gitignore"), nullptr);
  EXPECT_EQ(find("debug.log"), nullptr);
}

TEST(Status, ConflictsFromARealMerge) {
  GitRepo repo;
  repo.commit_file("f", "base\n", "base");
  repo.git({"switch", "-q", "-c", "side"});
  repo.commit_file("f", "side\n", "side");
  repo.git({"switch", "-q", "main"});
  repo.commit_file("f", "main\n", "main");
  repo.git({"merge", "side"}, 1);
  auto result = await_task(git::status(repo.root()));
  ASSERT_TRUE(result) << result.error().to_string();
  ASSERT_EQ(result->entries.size(), 1u);
  EXPECT_EQ(result->entries[0].conflict, ConflictKind::BothModified);
  ASSERT_TRUE(result->state.operation.has_value());
  EXPECT_EQ(result->state.operation->describe(), "Merging");
}

TEST(Status, CutsTheListAfterFiveThousandEntries) {
  for (const std::size_t count : {std::size_t{5000}, std::size_t{5001}}) {
    GitRepo repo;
    for (std::size_t i = 0; i < count; ++i)
      repo.write("f" + std::to_string(i), "");
    auto result = await_task(git::status(repo.root()));
    ASSERT_TRUE(result) << result.error().to_string();
    EXPECT_EQ(result->entries.size(), 5000u);
    EXPECT_EQ(result->truncated, count == 5001);
  }
}

TEST(Status, OutsideARepositoryIsGitsError) {
  test::TempTree dir;
  auto result = await_task(git::status(dir.path()));
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().is<CoreError::ToolFailed>());
}

}  // namespace
}  // namespace vem::core::git
