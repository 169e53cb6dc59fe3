#include "core/git/stage.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"

namespace vem::core::git::stage {
namespace {

using patch::LineChoice;
using patch::LineKind;
using test::await_task;
using test::GitRepo;

std::string staged(const GitRepo& repo, const std::string& path) {
  return repo.git({"show", ":" + path});
}

DiffSnapshot snapshot_of(const GitRepo& repo, const std::string& path, DiffKind kind) {
  auto snapshot = await_task(file_diff(repo.root(), path, kind));
  EXPECT_TRUE(snapshot) << snapshot.error().to_string();
  return snapshot ? std::move(*snapshot) : DiffSnapshot{};
}

// The chosen lines are those whose display text is in `texts`.
std::vector<LineChoice> lines_with(const DiffSnapshot& snapshot,
                                   std::initializer_list<std::string_view> texts) {
  std::vector<LineChoice> chosen;
  const auto& hunks = snapshot.diff->hunks;
  for (std::size_t h = 0; h < hunks.size(); ++h) {
    for (std::size_t i = 0; i < hunks[h].lines.size(); ++i) {
      const auto& line = hunks[h].lines[i];
      if (line.kind == LineKind::Context) continue;
      for (const auto text : texts) {
        if (line.text() == text) chosen.emplace_back(h, i);
      }
    }
  }
  return chosen;
}

// Every partial patch must also pass git's own check against the index.
void expect_git_accepts(const GitRepo& repo, const DiffSnapshot& snapshot,
                        const std::vector<LineChoice>& chosen, bool reverse) {
  auto text = patch::build_partial_patch(*snapshot.diff, chosen, reverse);
  ASSERT_TRUE(text && *text);
  repo.write(".patch-check", **text);
  std::vector<std::string> args{"apply", "--cached", "--check"};
  if (reverse) args.push_back("-R");
  args.push_back(".patch-check");
  repo.git(args);
  std::filesystem::remove(repo.root() / ".patch-check");
}

struct LineCase {
  std::string name;
  std::string before;
  std::string after;
  std::vector<std::string> chosen;
  std::string index_after;
};

TEST(StageLines, StageAndUnstageChosenLines) {
  const std::vector<LineCase> cases{
      {"first line", "a\nb\nc\n", "A\nb\nc\n", {"a", "A"}, "A\nb\nc\n"},
      {"first line added only", "a\nb\nc\n", "A\nb\nc\n", {"A"}, "a\nA\nb\nc\n"},
      {"last line", "a\nb\nc\n", "a\nb\nC\n", {"c"}, "a\nb\n"},
      {"no final newline", "a\nb", "a\nb\nc", {"b", "b\n"}, "a\nb\n"},
      {"no final newline, both", "a\nb", "a\nb\nc", {"b", "c"}, "a\nb\nc"},
      {"adjacent hunks",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n",
       "1\nx\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\ny\n16\n",
       {"15", "y"},
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\ny\n16\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    GitRepo repo;
    repo.commit_file("f.txt", c.before, "base");
    repo.write("f.txt", c.after);
    DiffSnapshot unstaged = snapshot_of(repo, "f.txt", DiffKind::Unstaged);
    ASSERT_TRUE(unstaged.diff);
    std::vector<LineChoice> chosen;
    for (const auto& text : c.chosen) {
      const auto more = lines_with(unstaged, {text});
      chosen.insert(chosen.end(), more.begin(), more.end());
    }
    // "b" and "b\n" both name the line b; keep each choice once.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    expect_git_accepts(repo, unstaged, chosen, false);
    auto applied = await_task(apply_lines(repo.root(), unstaged, chosen, LineAction::Stage));
    ASSERT_TRUE(applied) << applied.error().to_string();
    EXPECT_EQ(staged(repo, "f.txt"), c.index_after);

    // Unstaging every staged line brings the index back to HEAD.
    DiffSnapshot staged_snapshot = snapshot_of(repo, "f.txt", DiffKind::Staged);
    ASSERT_TRUE(staged_snapshot.diff);
    const auto all = patch::all_selection(*staged_snapshot.diff);
    expect_git_accepts(repo, staged_snapshot, all, true);
    applied = await_task(apply_lines(repo.root(), staged_snapshot, all, LineAction::Unstage));
    ASSERT_TRUE(applied) << applied.error().to_string();
    EXPECT_EQ(staged(repo, "f.txt"), c.before);
    EXPECT_EQ(repo.read("f.txt"), c.after);
  }
}

TEST(StageLines, UnstageAndDiscardSomeLines) {
  GitRepo repo;
  repo.commit_file("f.txt", "a\nb\nc\n", "base");
  repo.write("f.txt", "a\nB\nc\nd\n");
  repo.git({"add", "f.txt"});
  DiffSnapshot staged_snapshot = snapshot_of(repo, "f.txt", DiffKind::Staged);
  auto result = await_task(apply_lines(repo.root(), staged_snapshot,
                                       lines_with(staged_snapshot, {"d"}), LineAction::Unstage));
  ASSERT_TRUE(result) << result.error().to_string();
  EXPECT_EQ(staged(repo, "f.txt"), "a\nB\nc\n");

  DiffSnapshot unstaged = snapshot_of(repo, "f.txt", DiffKind::Unstaged);
  result = await_task(
      apply_lines(repo.root(), unstaged, lines_with(unstaged, {"d"}), LineAction::Discard));
  ASSERT_TRUE(result) << result.error().to_string();
  EXPECT_EQ(repo.read("f.txt"), "a\nB\nc\n");
}

TEST(StageLines, NamesGitQuotesAreStagedLineByLine) {
  for (const std::string& name :
       std::vector<std::string>{std::string("tab\tname"), std::string("quote\"back\\slash"),
                                std::string("new\nline"), std::string("star*[x]?")}) {
    SCOPED_TRACE(name);
    GitRepo repo;
    repo.commit_file("other", "o\n", "base");
    repo.commit_file(name, "a\nb\n", "file");
    repo.write(name, "a\nB\nc\n");
    DiffSnapshot unstaged = snapshot_of(repo, name, DiffKind::Unstaged);
    ASSERT_TRUE(unstaged.diff);
    EXPECT_EQ(unstaged.diff->new_path, name);
    auto result = await_task(
        apply_lines(repo.root(), unstaged, lines_with(unstaged, {"c"}), LineAction::Stage));
    ASSERT_TRUE(result) << result.error().to_string();
    EXPECT_EQ(staged(repo, name), "a\nb\nc\n");
  }
}

TEST(StageLines, Refusals) {
  GitRepo repo;
  repo.commit_file("f.txt", "a\n", "base");
  repo.write("f.txt", "a\nb\n");
  DiffSnapshot unstaged = snapshot_of(repo, "f.txt", DiffKind::Unstaged);
  const auto chosen = lines_with(unstaged, {"b"});
  EXPECT_EQ(await_task(apply_lines(repo.root(), unstaged, chosen, LineAction::Unstage))
                .error()
                .to_string(),
            "invalid argument: These lines cannot be changed that way.");
  EXPECT_EQ(await_task(apply_lines(repo.root(), unstaged, {{0, 0}}, LineAction::Stage))
                .error()
                .to_string(),
            "invalid argument: No changed line is selected.");
  repo.write("f.txt", "a\nb\nc\n");
  auto changed = await_task(apply_lines(repo.root(), unstaged, chosen, LineAction::Stage));
  ASSERT_FALSE(changed);
  EXPECT_TRUE(changed.error().is<CoreError::ChangedOnDisk>());
  EXPECT_EQ(staged(repo, "f.txt"), "a\n");

  DiffSnapshot clean = snapshot_of(repo, "other", DiffKind::Unstaged);
  EXPECT_FALSE(clean.diff);
  EXPECT_EQ(await_task(apply_lines(repo.root(), clean, {}, LineAction::Stage)).error().to_string(),
            "invalid argument: The file has no changes.");
  EXPECT_EQ(await_task(file_diff(repo.root(), "f.txt", DiffKind::Revisions)).error().to_string(),
            "invalid argument: use revision_diff for two revisions");
  EXPECT_EQ(await_task(file_diff(repo.root(), "../f", DiffKind::Unstaged)).error().to_string(),
            "invalid argument: invalid path: ../f");
}

TEST(StageLines, UntrackedFiles) {
  GitRepo repo;
  repo.commit_file("base", "x\n", "base");
  repo.write("new.txt", "one\ntwo\n");
  DiffSnapshot untracked = snapshot_of(repo, "new.txt", DiffKind::Untracked);
  ASSERT_TRUE(untracked.diff);
  EXPECT_EQ(untracked.diff->old_path, "new.txt");
  EXPECT_EQ(untracked.diff->new_path, "new.txt");
  EXPECT_EQ(await_task(apply_lines(repo.root(), untracked, lines_with(untracked, {"one"}),
                                   LineAction::Discard))
                .error()
                .to_string(),
            "invalid argument: A new file is not discarded line by line: delete it from the "
            "project instead.");
  auto result = await_task(
      apply_lines(repo.root(), untracked, lines_with(untracked, {"one"}), LineAction::Stage));
  ASSERT_TRUE(result) << result.error().to_string();
  EXPECT_EQ(staged(repo, "new.txt"), "one\n");

  repo.write("whole.txt", "1\n2\n");
  untracked = snapshot_of(repo, "whole.txt", DiffKind::Untracked);
  result = await_task(apply_lines(repo.root(), untracked, patch::all_selection(*untracked.diff),
                                  LineAction::Stage));
  ASSERT_TRUE(result) << result.error().to_string();
  EXPECT_EQ(staged(repo, "whole.txt"), "1\n2\n");
}

TEST(StageLines, DiscardAWholeDeletedFile) {
  GitRepo repo;
  repo.commit_file("gone.txt", "1\n2\n", "base");
  std::filesystem::remove(repo.root() / "gone.txt");
  DiffSnapshot deleted = snapshot_of(repo, "gone.txt", DiffKind::Unstaged);
  auto result = await_task(
      apply_lines(repo.root(), deleted, patch::all_selection(*deleted.diff), LineAction::Discard));
  ASSERT_TRUE(result) << result.error().to_string();
  EXPECT_EQ(repo.read("gone.txt"), "1\n2\n");
  // The patch file is gone from the git directory afterwards.
  for (const auto& entry : std::filesystem::directory_iterator(repo.root() / ".git")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("vemi-")) << entry.path();
  }
}

TEST(StagePaths, WholeFilesLiterally) {
  GitRepo repo;
  EXPECT_TRUE(await_task(stage_paths(repo.root(), {})));
  repo.write("a*", "star\n");
  repo.write("ab", "other\n");
  ASSERT_TRUE(await_task(stage_paths(repo.root(), {"a*"})));
  EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "a*\n");
  // Without a first commit, unstaging removes the paths from the index only.
  ASSERT_TRUE(await_task(unstage_paths(repo.root(), {"a*"})));
  EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "");
  EXPECT_EQ(repo.read("a*"), "star\n");
  EXPECT_FALSE(await_task(has_head(repo.root())).value());

  repo.commit_file("ab", "other\n", "first");
  EXPECT_TRUE(await_task(has_head(repo.root())).value());
  repo.write("ab", "changed\n");
  ASSERT_TRUE(await_task(stage_paths(repo.root(), {"ab"})));
  ASSERT_TRUE(await_task(unstage_paths(repo.root(), {"ab"})));
  EXPECT_EQ(staged(repo, "ab"), "other\n");
  EXPECT_EQ(await_task(stage_paths(repo.root(), {"ok", "/etc/passwd"})).error().to_string(),
            "invalid argument: invalid path: /etc/passwd");
  EXPECT_FALSE(await_task(has_conflicts(repo.root())).value());
}

TEST(RevisionDiff, RenamesAndRevisions) {
  GitRepo repo;
  const std::string first = repo.commit_file("old.txt", "1\n2\n3\n4\n", "first");
  repo.git({"mv", "old.txt", "new.txt"});
  repo.write("new.txt", "1\n2\n3\n4\n5\n");
  repo.git({"add", "new.txt"});
  repo.git({"commit", "-q", "-m", "move"});
  auto snapshot =
      await_task(revision_diff(repo.root(), first, std::string("HEAD"), "new.txt", "old.txt"));
  ASSERT_TRUE(snapshot) << snapshot.error().to_string();
  ASSERT_TRUE(snapshot->diff);
  EXPECT_EQ(snapshot->diff->old_path, "old.txt");
  EXPECT_EQ(snapshot->diff->new_path, "new.txt");
  EXPECT_EQ(snapshot->kind, DiffKind::Revisions);
  snapshot = await_task(revision_diff(repo.root(), "HEAD", std::nullopt, "new.txt", "new.txt"));
  ASSERT_TRUE(snapshot);
  EXPECT_FALSE(snapshot->diff);
  EXPECT_EQ(await_task(revision_diff(repo.root(), "-x", std::nullopt, "a", std::nullopt))
                .error()
                .to_string(),
            "invalid argument: '-x' is not a tag, branch or commit.");
}

TEST(WorktreeHash, Fingerprints) {
  GitRepo repo;
  repo.write("empty", "");
  EXPECT_EQ(worktree_hash(repo.root(), "empty").value(), "cbf29ce484222325-0");
  EXPECT_EQ(worktree_hash(repo.root(), "absent").value(), std::nullopt);
  EXPECT_EQ(worktree_hash(repo.root(), "..").error().to_string(),
            "invalid argument: invalid path: ..");
  EXPECT_TRUE(worktree_hash(repo.root(), ".git").error().is<CoreError::Io>());
}

}  // namespace
}  // namespace vem::core::git::stage
