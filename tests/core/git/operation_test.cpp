#include "core/git/operation.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/git/rebase_plan.h"
#include "core/git/repo_state.h"
#include "core/support/temp_tree.h"

namespace vem::core::git {
namespace {

using test::await_task;
using test::GitRepo;
using test::TempTree;

TEST(Operation, RebaseDescriptions) {
  struct Case {
    std::string head_name;
    std::string end;
    std::string text;
  };
  const std::vector<Case> cases{
      {"refs/heads/main\n", "7\n", "Interactive rebase main (3/7)"},
      {"detached HEAD\n", "7", "Interactive rebase (3/7)"},
      {"refs/heads/main", "", "Interactive rebase main"},
  };
  for (const Case& c : cases) {
    TempTree g;
    g.write("rebase-merge/interactive", "");
    g.write("rebase-merge/msgnum", "3\n");
    g.write("rebase-merge/end", c.end);
    g.write("rebase-merge/head-name", c.head_name);
    g.write("rebase-merge/done", "pick abc one\n# note\n\nedit def two\n");
    const state::Operation op = state::operation_in(g.path());
    EXPECT_EQ(op.describe(), c.text);
    ASSERT_TRUE(op.is<state::Rebase>());
    EXPECT_EQ(op.get<state::Rebase>()->done,
              (std::vector<std::string>{"pick abc one", "edit def two"}));
  }
}

TEST(Operation, ApplyAndPlainRebase) {
  TempTree g;
  g.write("rebase-apply/applying", "");
  EXPECT_EQ(state::operation_in(g.path()).describe(), "Applying patches (git am)");
  std::filesystem::remove(g / "rebase-apply/applying");
  g.write("rebase-apply/next", "2");
  g.write("rebase-apply/last", "+5");
  g.write("rebase-apply/original-commit", "abc\n");
  const state::Operation op = state::operation_in(g.path());
  EXPECT_EQ(op.describe(), "Rebasing (2/5)");
  EXPECT_EQ(op.get<state::Rebase>()->stopped, "abc");
  EXPECT_FALSE(op.get<state::Rebase>()->interactive);
}

TEST(Operation, SequencerAndPrecedence) {
  TempTree g;
  EXPECT_TRUE(state::operation_in(g.path()).idle());
  EXPECT_EQ(state::operation_in(g.path()).describe(), "");
  g.write("sequencer/todo", "pick a one\np b two\n");
  g.write("CHERRY_PICK_HEAD", "a\n");
  auto op = state::operation_in(g.path());
  EXPECT_EQ(op, state::Operation(state::CherryPick{"a", 1}));
  EXPECT_EQ(op.describe(), "Cherry-picking (1 more)");
  std::filesystem::remove(g / "CHERRY_PICK_HEAD");
  g.write("sequencer/todo", "pick a one\n");
  EXPECT_EQ(state::operation_in(g.path()), state::Operation(state::CherryPick{std::nullopt, 1}));
  g.write("sequencer/todo", "# pick x\nrevert a one\nrevert b two\n");
  op = state::operation_in(g.path());
  EXPECT_EQ(op, state::Operation(state::Revert{std::nullopt, 2}));
  EXPECT_EQ(op.describe(), "Reverting");
  g.write("MERGE_HEAD", " aaa \nbbb\n");
  op = state::operation_in(g.path());
  EXPECT_EQ(op, state::Operation(state::Merge{{"aaa", "bbb"}}));
  g.write("rebase-merge/msgnum", "1");
  EXPECT_TRUE(state::operation_in(g.path()).is<state::Rebase>());
  TempTree b;
  b.write("BISECT_LOG", "");
  EXPECT_EQ(state::operation_in(b.path()).describe(), "Bisecting");
}

TEST(Operation, FileReaders) {
  TempTree d;
  d.write("n", " 12 \n");
  d.write("bad", "x1");
  d.write("blank", " \n");
  d.write("binary", "\xff");
  EXPECT_EQ(state::number(d.path(), "n"), 12u);
  EXPECT_EQ(state::number(d.path(), "bad"), 0u);
  EXPECT_EQ(state::number(d.path(), "absent"), 0u);
  EXPECT_EQ(state::read(d.path(), "blank"), std::nullopt);
  EXPECT_EQ(state::read(d.path(), "binary"), std::nullopt);
  EXPECT_TRUE(state::steps(d.path(), "absent").empty());
}

TEST(RebasePlan, TodoList) {
  const std::string x(40, 'a');
  const std::string y(40, 'b');
  using namespace ops;
  EXPECT_EQ(todo_list({{x, Pick{}}, {y, Reword{"Fix"}}}).value(),
            "pick " + x + "\nedit " + y + "\n");
  EXPECT_EQ(todo_list({{x, Pick{}}, {y, Squash{}}, {x, Fixup{}}, {y, Edit{}}, {x, Drop{}}}).value(),
            "pick " + x + "\nsquash " + y + "\nfixup " + x + "\nedit " + y + "\ndrop " + x + "\n");
  const std::string dropped =
      "invalid argument: Every commit would be dropped. Use a reset in a terminal if that is what "
      "you want.";
  const std::string first =
      "invalid argument: The first commit cannot be squashed or fixed up: there is nothing before "
      "it.";
  EXPECT_EQ(todo_list({{x, Drop{}}}).error().to_string(), dropped);
  EXPECT_EQ(todo_list({}).error().to_string(), dropped);
  EXPECT_EQ(todo_list({{x, Fixup{}}, {y, Pick{}}}).error().to_string(), first);
  EXPECT_EQ(todo_list({{x, Drop{}}, {y, Squash{}}}).error().to_string(), first);
  EXPECT_EQ(todo_list({{"abc", Pick{}}}).error().to_string(),
            "invalid argument: invalid commit: abc");
  EXPECT_EQ(todo_list({{x, Reword{" \n"}}}).error().to_string(),
            "invalid argument: A reworded commit needs a message.");
}

TEST(RebasePlan, ShellQuoting) {
  EXPECT_EQ(ops::sh_quote("it's"), "'it'\\''s'");
  // Bytes that are not UTF-8 stay as they are, so the command names the file.
  EXPECT_EQ(ops::sh_quote("/r/\xff/todo"), "'/r/\xff/todo'");
}

TEST(RebasePlan, PendingReword) {
  TempTree g;
  state::RepoState repo;
  repo.git_dir = g.path();
  EXPECT_EQ(ops::pending_reword(repo), std::nullopt);
  state::Rebase rebase;
  rebase.done = {"pick 111 one", "edit abc1234 two"};
  repo.operation = rebase;
  EXPECT_EQ(ops::pending_reword(repo), std::nullopt);  // no folder
  const std::string id = "abc1234" + std::string(33, '0');
  g.write("vemi-reword/" + id, "New message\n");
  auto found = ops::pending_reword(repo);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->first, id);
  EXPECT_EQ(found->second, g.path() / "vemi-reword" / id);
  rebase.done = {"pick abc1234 two"};
  repo.operation = rebase;
  EXPECT_EQ(ops::pending_reword(repo), std::nullopt);
}

TEST(RepoState, ReadsTheGitDirectoryOfAWorktree) {
  GitRepo repo("main");
  repo.commit_file("f", "x\n", "one");
  auto state = await_task(state::repo_state(repo.root()));
  ASSERT_TRUE(state) << state.error().to_string();
  EXPECT_EQ(state->git_dir, repo.root() / ".git");
  EXPECT_FALSE(state->operation.has_value());
  EXPECT_FALSE(state->shallow);
  EXPECT_FALSE(state->index_locked);

  const auto linked = repo.tree().path() / "linked";
  repo.git({"worktree", "add", "-q", "-b", "topic", linked.string()});
  test::TempTree::read(linked / "f");
  std::ofstream(repo.root() / ".git/worktrees/linked/index.lock") << "";
  state = await_task(state::repo_state(linked));
  ASSERT_TRUE(state) << state.error().to_string();
  EXPECT_EQ(state->git_dir, repo.root() / ".git/worktrees/linked");
  EXPECT_TRUE(state->index_locked);
}

}  // namespace
}  // namespace vem::core::git
