#include "core/git/sequencer.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/git/rebase_plan.h"

namespace vem::core::git::ops {
namespace {

using test::await_task;
using test::GitRepo;

// A repository whose main and side branches change the same line of f.
void diverge(const GitRepo& repo) {
  repo.commit_file("f", "base\n", "base");
  repo.git({"switch", "-q", "-c", "side"});
  repo.commit_file("f", "side\n", "side");
  repo.git({"switch", "-q", "main"});
  repo.commit_file("f", "main\n", "main");
}

TEST(Sequencer, NothingToContinue) {
  GitRepo repo;
  repo.commit_file("f", "1\n", "one");
  EXPECT_EQ(await_task(continue_operation(repo.root())).error().to_string(),
            "invalid argument: Git is not in the middle of anything.");
  repo.write(".git/BISECT_LOG", "");
  EXPECT_EQ(await_task(continue_operation(repo.root())).error().to_string(),
            "invalid argument: Bisecting is continued from a terminal.");
}

TEST(Sequencer, IdleChecks) {
  GitRepo repo;
  repo.commit_file("f", "1\n", "one");
  EXPECT_TRUE(await_task(ensure_idle(repo.root())));
  repo.write(".git/index.lock", "");
  EXPECT_EQ(await_task(ensure_idle(repo.root())).error().to_string(),
            "invalid argument: Another Git process is using the repository (" +
                (repo.root() / ".git/index.lock").string() +
                " exists). Wait for it to finish; if none is running, remove the file yourself. "
                "vemi never removes it.");
  EXPECT_TRUE(std::filesystem::exists(repo.root() / ".git/index.lock"));
}

TEST(Sequencer, MergeStopsAndContinues) {
  GitRepo repo;
  diverge(repo);
  for (int i = 0; i < 7; ++i) {
    repo.git({"switch", "-q", "side"});
    repo.commit_file("g" + std::to_string(i), "side\n", "side " + std::to_string(i));
    repo.git({"switch", "-q", "main"});
    repo.commit_file("g" + std::to_string(i), "main\n", "main " + std::to_string(i));
  }
  ToolCommand merge = seq_op(repo.root()).args({"merge", "--no-edit", "side"});
  auto outcome = await_task(
      run_and_inspect(repo.root(), std::move(merge), [](const ToolOutput&) { return "Merged"; }));
  ASSERT_TRUE(outcome) << outcome.error().to_string();
  const auto* stopped = std::get_if<Stopped>(&*outcome);
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(stopped->conflicts.size(), 8u);
  EXPECT_TRUE(stopped->operation.is<state::Merge>());
  EXPECT_NE(stopped->message.find("CONFLICT"), std::string::npos);
  EXPECT_EQ(await_task(ensure_idle(repo.root())).error().to_string(),
            "invalid argument: Merging is not finished. Continue or abort it first.");
  EXPECT_EQ(await_task(continue_operation(repo.root())).error().to_string(),
            "invalid argument: Resolve the conflicts first (8 left: f, g0, g1, g2, g3).");
  for (const std::string& path : stopped->conflicts) {
    repo.write(path, "resolved\n");
    repo.git({"add", path});
  }
  outcome = await_task(continue_operation(repo.root()));
  ASSERT_TRUE(outcome) << outcome.error().to_string();
  EXPECT_EQ(std::get<Finished>(*outcome).message, "Merge committed");
}

TEST(Sequencer, RebaseContinueStopsOnTheNextConflict) {
  GitRepo repo;
  diverge(repo);
  repo.git({"switch", "-q", "side"});
  repo.commit_file("f", "side 2\n", "side 2");
  ToolCommand rebase = seq_op(repo.root()).args({"rebase", "main"});
  auto outcome = await_task(
      run_and_inspect(repo.root(), std::move(rebase), [](const ToolOutput&) { return "Rebased"; }));
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(std::holds_alternative<Stopped>(*outcome));
  repo.write("f", "merged\n");
  repo.git({"add", "f"});
  outcome = await_task(continue_operation(repo.root()));
  ASSERT_TRUE(outcome) << outcome.error().to_string();
  const auto* stopped = std::get_if<Stopped>(&*outcome);
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(stopped->conflicts, (std::vector<std::string>{"f"}));
  EXPECT_TRUE(stopped->operation.is<state::Rebase>());
}

TEST(Sequencer, InteractiveRebaseWithTwoRewords) {
  // A folder name that is not UTF-8: the sequence editor command must still
  // name the plan file byte for byte.
  GitRepo repo("bytes-\xff-here");
  repo.commit_file("a", "1\n", "base");
  const std::string one = repo.commit_file("b", "1\n", "one");
  const std::string two = repo.commit_file("c", "1\n", "two");
  const auto git_dir = repo.root() / ".git";
  auto todo = todo_list({{one, Reword{"One, reworded"}}, {two, Reword{"Two, reworded"}}});
  ASSERT_TRUE(todo) << todo.error().to_string();
  std::filesystem::create_directories(git_dir / "vemi-reword");
  repo.write(".git/vemi-reword/" + one, "One, reworded\n");
  repo.write(".git/vemi-reword/" + two, "Two, reworded\n");
  repo.write(".git/plan", *todo);
  ToolCommand rebase =
      seq_op(repo.root())
          .env("GIT_SEQUENCE_EDITOR", "cp -- " + sh_quote((git_dir / "plan").string()))
          .args({"rebase", "-i", "HEAD~2"});
  auto outcome = await_task(run_and_inspect(repo.root(), std::move(rebase),
                                            [](const ToolOutput&) { return "Rebase finished"; }));
  ASSERT_TRUE(outcome) << outcome.error().to_string();
  outcome = await_task(finish_rewords(std::move(*outcome), repo.root()));
  ASSERT_TRUE(outcome) << outcome.error().to_string();
  EXPECT_EQ(std::get<Finished>(*outcome).message, "Rebase finished");
  EXPECT_EQ(repo.git({"log", "--format=%s", "-3"}), "Two, reworded\nOne, reworded\nbase\n");
  EXPECT_FALSE(std::filesystem::exists(git_dir / "vemi-reword"));
}

TEST(Sequencer, SmallLookups) {
  GitRepo repo;
  const std::string first = repo.commit_file("a", "1\n", "one");
  repo.commit_file("a", "2\n", "two");
  EXPECT_TRUE(await_task(is_ancestor(repo.root(), first, "HEAD")).value());
  EXPECT_FALSE(await_task(is_ancestor(repo.root(), "nope", "HEAD")).value());
  EXPECT_FALSE(await_task(is_ancestor(repo.root(), "--help", "HEAD")).value());
  EXPECT_EQ(await_task(commit_of(repo.root(), "HEAD~1")).value(), first);
  const std::string tree = repo.git({"rev-parse", "HEAD^{tree}"}).substr(0, 40);
  repo.git({"tag", "treetag", tree});
  EXPECT_EQ(await_task(commit_of(repo.root(), "treetag")).error().to_string(),
            "invalid argument: There is no commit called 'treetag'.");
  EXPECT_EQ(await_task(rev_count(repo.root(), {"HEAD"})).value(), 2u);
  EXPECT_EQ(unmerged_exclusions("refs/heads/topic\nrefs/heads/main\nrefs/remotes/origin/HEAD\n"
                                "refs/remotes/origin/x\n",
                                "refs/heads/topic"),
            (std::vector<std::string>{"^refs/heads/main", "^refs/remotes/origin/x"}));
}

}  // namespace
}  // namespace vem::core::git::ops
