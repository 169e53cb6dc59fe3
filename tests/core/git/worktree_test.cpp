#include "core/git/worktree.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"

namespace vem::core::git::worktree {
namespace {

using std::string_literals::operator""s;
using test::await_task;
using test::GitRepo;

class NoLease : public LeaseProbe {
 public:
  bool is_held(const std::filesystem::path&) const override { return false; }
};
class HeldLease : public LeaseProbe {
 public:
  bool is_held(const std::filesystem::path&) const override { return true; }
};

TEST(ParseList, Records) {
  EXPECT_TRUE(parse_list("").empty());
  EXPECT_TRUE(parse_list("HEAD abc\0bare\0\0"s).empty());
  const auto entries = parse_list(
      "worktree /r\0HEAD abc\0branch refs/heads/feat/x\0\0"
      "worktree /r/w\0HEAD def\0detached\0locked\0prunable gitdir file points to non-existent "
      "location\0\0"
      "worktree /bare\0bare\0"
      "worktree /x\xff\0branch refs/heads/\0locked reason\0branch refs/remotes/o/m\0"s);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], (WorktreeEntry{"/r", "abc", "feat/x", std::nullopt, std::nullopt}));
  EXPECT_TRUE(entries[1].detached);
  EXPECT_EQ(entries[1].branch, std::nullopt);
  EXPECT_EQ(entries[1].locked, "");
  EXPECT_EQ(entries[1].prunable, "gitdir file points to non-existent location");
  EXPECT_TRUE(entries[2].bare);
  EXPECT_EQ(entries[2].head, std::nullopt);
  EXPECT_EQ(entries[3].path, "/x\uFFFD");
  EXPECT_EQ(entries[3].branch, "refs/remotes/o/m");
  EXPECT_EQ(entries[3].locked, "reason");
  EXPECT_EQ(find_by_path(entries, "/r/w/"), &entries[1]);
  EXPECT_EQ(find_by_path(entries, "//r//w"), &entries[1]);
  EXPECT_EQ(find_by_path(entries, "/r/w/z"), nullptr);
}

class WorktreeRepo : public ::testing::Test {
 protected:
  WorktreeRepo() : repo_("main") {
    base_ = repo_.commit_file("f", "1\n", "base");
    repo_.write(".gitignore", "*.o\n");
    repo_.git({"add", ".gitignore"});
    repo_.git({"commit", "-q", "-m", "ignore"});
    linked_ = repo_.tree().path() / "linked";
    repo_.git({"worktree", "add", "-q", "-b", "task", linked_.string()});
  }
  GitRepo repo_;
  std::string base_;
  std::filesystem::path linked_;
  NoLease no_lease_;
};

TEST_F(WorktreeRepo, ListAndQueries) {
  auto entries = await_task(list(repo_.root()));
  ASSERT_TRUE(entries) << entries.error().to_string();
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ(entries->at(1).branch, "task");
  EXPECT_EQ(await_task(current_branch(linked_)).value(), "task");
  EXPECT_TRUE(await_task(branch_exists(repo_.root(), "task")).value());
  EXPECT_FALSE(await_task(branch_exists(repo_.root(), "nope")).value());
  EXPECT_EQ(await_task(branch_commit(repo_.root(), "task")).value(), repo_.head());
  EXPECT_EQ(await_task(branch_commit(repo_.root(), "nope")).error().to_string(),
            "invalid argument: there is no branch called nope");
  EXPECT_EQ(await_task(branch_commit(repo_.root(), "..")).error().to_string(),
            "invalid argument: invalid branch name: ..");
  EXPECT_TRUE(await_task(is_ancestor(repo_.root(), base_, "HEAD")).value());
  EXPECT_FALSE(await_task(is_ancestor(repo_.root(), "HEAD", base_)).value());
  EXPECT_TRUE(
      await_task(is_ancestor(repo_.root(), "nope", "HEAD")).error().is<CoreError::ToolFailed>());
  EXPECT_EQ(await_task(count_between(linked_, base_, "HEAD")).value(), 1u);
  EXPECT_EQ(await_task(git_dir(linked_)).value(), repo_.root() / ".git/worktrees/linked");
}

TEST_F(WorktreeRepo, DirtAndChanges) {
  test::git_in(linked_, {"mv", "f", "g"});
  for (int i = 0; i < 20; ++i)
    std::ofstream(linked_ / ("b" + std::to_string(i) + ".o")) << "";
  std::ofstream(linked_ / "new.txt") << "n";
  auto state = await_task(dirt(linked_));
  ASSERT_TRUE(state) << state.error().to_string();
  EXPECT_EQ(state->changed, 1u);
  EXPECT_EQ(state->untracked, 1u);
  EXPECT_EQ(state->ignored, 20u);
  EXPECT_EQ(state->ignored_examples.size(), 8u);
  auto work = await_task(changes(linked_, base_));
  ASSERT_TRUE(work) << work.error().to_string();
  EXPECT_EQ(work->untracked, (std::vector<std::string>{"new.txt"}));
  EXPECT_EQ(work->commits, 1u);
}

TEST_F(WorktreeRepo, NewPathChecks) {
  EXPECT_EQ(await_task(check_new_path(repo_.root(), "rel")).error().to_string(),
            "invalid argument: the worktree's folder must be an absolute path");
  const auto dangling = repo_.tree().link("dangling", "/nonexistent/target");
  EXPECT_EQ(await_task(check_new_path(repo_.root(), dangling)).error().to_string(),
            "invalid argument: " + dangling.string() + " exists already; it is never reused");
  std::filesystem::remove_all(linked_);
  EXPECT_EQ(await_task(check_new_path(repo_.root(), linked_.string() + "/")).error().to_string(),
            "invalid argument: " + linked_.string() + "/ is registered as a worktree already");
  EXPECT_TRUE(await_task(check_new_path(repo_.root(), repo_.tree().path() / "fresh")));
}

TEST_F(WorktreeRepo, RemovalRefusals) {
  EXPECT_EQ(await_task(remove(repo_.root(), repo_.root(), no_lease_)).error().to_string(),
            "invalid argument: the repository's main working tree is never removed");
  const auto stray = repo_.tree().mkdir("stray");
  EXPECT_EQ(await_task(remove(repo_.root(), stray, no_lease_)).error().to_string(),
            "invalid argument: " + stray.string() + " is not a worktree of this repository");
  EXPECT_TRUE(await_task(remove(repo_.root(), repo_.tree().path() / "absent", no_lease_)));
  HeldLease held;
  EXPECT_EQ(
      await_task(remove(repo_.root(), linked_, held)).error().to_string(),
      "invalid argument: an agent is running in " + linked_.string() + "; end its session first");
  std::ofstream(linked_ / "build.o") << "";
  std::ofstream(linked_ / "u.txt") << "";
  EXPECT_EQ(await_task(remove(repo_.root(), linked_, no_lease_)).error().to_string(),
            "invalid argument: " + linked_.string() +
                " has uncommitted changes (0 changed, 1 untracked); commit or discard them first");
  std::filesystem::remove(linked_ / "u.txt");
  repo_.git({"worktree", "lock", linked_.string()});
  EXPECT_EQ(
      await_task(remove(repo_.root(), linked_, no_lease_)).error().to_string(),
      "invalid argument: " + linked_.string() + " is locked in Git (git worktree unlock first)");
  repo_.git({"worktree", "unlock", linked_.string()});
  ASSERT_TRUE(await_task(remove(repo_.root(), linked_, no_lease_)));
  EXPECT_FALSE(std::filesystem::exists(linked_));
  EXPECT_TRUE(await_task(branch_exists(repo_.root(), "task")).value());
}

TEST_F(WorktreeRepo, PrunableWorktreeIsRemovedWithoutChecks) {
  std::filesystem::remove_all(linked_);
  HeldLease held;
  ASSERT_TRUE(await_task(remove(repo_.root(), linked_, held)));
  EXPECT_EQ(await_task(list(repo_.root())).value().size(), 1u);
}

}  // namespace
}  // namespace vem::core::git::worktree
