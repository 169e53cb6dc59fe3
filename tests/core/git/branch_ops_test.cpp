#include "core/git/branch_ops.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/support/log_capture.h"

namespace vem::core::git {
namespace {

using namespace branch_op;
using test::await_task;
using test::GitRepo;

class BranchOps : public ::testing::Test {
 protected:
  BranchOps() : origin_("origin.git"), repo_("work") {
    origin_.commit_file("f", "1\n", "one");
    origin_.git({"branch", "dev"});
    repo_.git({"remote", "add", "origin", origin_.root().string()});
    repo_.git({"fetch", "-q", "origin"});
    repo_.git({"reset", "-q", "--hard", "origin/main"});
    repo_.git({"branch", "-q", "--set-upstream-to", "origin/main"});
  }
  Result<std::string> run(BranchOp op) {
    return await_task(branch_op_as(repo_.root(), std::move(op), {}));
  }
  GitRepo origin_;
  GitRepo repo_;
};

TEST_F(BranchOps, CreateRenameDelete) {
  EXPECT_EQ(run(Create{"feature", std::nullopt, true}).value(),
            "Created feature from HEAD and checked it out");
  EXPECT_EQ(await_task(current_branch(repo_.root())).value(), "feature");
  EXPECT_EQ(run(Create{"other", BranchRef{"origin/main", true}, false}).value(),
            "Created other from origin/main");
  EXPECT_EQ(await_task(upstream_of(repo_.root(), "other")).value(), std::nullopt);
  EXPECT_EQ(run(Create{"bad..name", std::nullopt, false}).error().to_string(),
            "invalid argument: invalid branch name: bad..name");
  EXPECT_EQ(run(Rename{"other", "renamed"}).value(), "Renamed other to renamed");
  const std::string deleted = run(DeleteLocal{"renamed", false}).value();
  EXPECT_TRUE(deleted.starts_with("Deleted branch renamed (was ")) << deleted;
  EXPECT_FALSE(deleted.ends_with("."));
  EXPECT_TRUE(run(DeleteLocal{"nope", true}).error().is<CoreError::ToolFailed>());
}

TEST_F(BranchOps, PushPullAndUpdate) {
  repo_.git({"switch", "-q", "-c", "topic"});
  repo_.commit_file("t", "1\n", "topic");
  EXPECT_EQ(run(Push{"topic", std::nullopt}).value(), "Pushed topic to origin/topic");
  EXPECT_EQ(await_task(upstream_of(repo_.root(), "topic")).value(),
            (RemoteBranch{"origin", "topic"}));
  EXPECT_EQ(run(Push{"topic", std::string("origin/review")}).value(),
            "Pushed topic to origin/review");
  EXPECT_EQ(origin_.git({"rev-parse", "review"}), repo_.git({"rev-parse", "topic"}));
  EXPECT_EQ(run(DeleteRemote{"origin/review"}).value(), "Deleted review on origin");

  origin_.commit_file("g", "2\n", "upstream work");
  repo_.git({"switch", "-q", "main"});
  EXPECT_EQ(run(UpdateProject{}).value(), "Updated main from origin/main");
  EXPECT_EQ(run(UpdateProject{}).value(), "main is up to date with origin/main");
  repo_.git({"branch", "-q", "local-dev", "--track", "origin/dev"});
  origin_.git({"switch", "-q", "dev"});
  origin_.commit_file("d", "1\n", "dev work");
  EXPECT_EQ(run(Update{"local-dev", false}).value(), "Updated local-dev");
  EXPECT_EQ(repo_.git({"rev-parse", "local-dev"}), origin_.git({"rev-parse", "dev"}));
  repo_.git({"branch", "-q", "loose"});
  EXPECT_EQ(run(Update{"loose", false}).error().to_string(),
            "invalid argument: loose does not track a remote branch");
  EXPECT_EQ(run(PullInto{"origin/dev", true}).value(), "Pulled origin/dev");
  repo_.git({"switch", "-q", "--detach"});
  EXPECT_EQ(run(UpdateProject{}).value(), "Fetched; HEAD is detached, so no branch was updated");
}

TEST_F(BranchOps, PushChoosesTheRemote) {
  GitRepo lonely;
  lonely.commit_file("f", "1\n", "one");
  EXPECT_EQ(
      await_task(branch_op_as(lonely.root(), Push{"main", std::nullopt}, {})).error().to_string(),
      "invalid argument: this repository has no remote to push to");
  lonely.git({"remote", "add", "fork", origin_.root().string()});
  lonely.git({"remote", "add", "mirror", origin_.root().string()});
  EXPECT_EQ(
      await_task(branch_op_as(lonely.root(), Push{"main", std::nullopt}, {})).error().to_string(),
      "invalid argument: several remotes and none is called origin: push from a terminal");
}

TEST_F(BranchOps, CheckoutsAndRebases) {
  repo_.git({"tag", "release-1"});
  const std::string result = run(CheckoutRevision{"  release-1 \n"}).value();
  EXPECT_EQ(result, "Checked out release-1; HEAD is detached at " + repo_.head().substr(0, 7));
  EXPECT_EQ(run(CheckoutRevision{"nope"}).error().to_string(),
            "invalid argument: There is no tag, branch or commit called 'nope'.");
  EXPECT_EQ(run(CheckoutUpdate{BranchRef{"origin/dev", true}}).value(),
            "Checked out dev and updated it");
  EXPECT_EQ(run(CheckoutRebase{BranchRef::local("dev"), "main"}).value(),
            "Checked out dev and rebased it onto main");
  EXPECT_EQ(run(CheckoutRebase{BranchRef::local("dev"), "-bad"}).error().to_string(),
            "invalid argument: invalid branch name: -bad");
  EXPECT_EQ(run(RebaseOnto{BranchRef::local("main")}).value(), "Rebased onto main");
  repo_.git({"switch", "-q", "main"});
  EXPECT_EQ(run(Merge{BranchRef::local("dev")}).value(), "Merged dev");
}

TEST_F(BranchOps, AddWorktree) {
  const auto place = repo_.tree().path() / "wt";
  EXPECT_EQ(run(AddWorktree{"relative", BranchRef::local("dev"), std::nullopt}).error().to_string(),
            "invalid argument: the working tree's folder must be an absolute path");
  EXPECT_EQ(
      run(AddWorktree{repo_.root(), BranchRef::local("dev"), std::nullopt}).error().to_string(),
      "invalid argument: " + repo_.root().string() + " exists already");
  EXPECT_EQ(
      run(AddWorktree{place, BranchRef{"origin/dev", true}, std::nullopt}).error().to_string(),
      "invalid argument: a working tree of a remote branch needs a local branch");
  EXPECT_EQ(run(AddWorktree{place, BranchRef{"origin/dev", true}, std::string("y")}).value(),
            "Created the working tree " + place.string());
  EXPECT_EQ(await_task(upstream_of(repo_.root(), "y")).value(), (RemoteBranch{"origin", "dev"}));
}

TEST_F(BranchOps, TokensNeverReachTheLog) {
  test::LogCapture capture;
  const std::string token = "gho_do_not_log_me";
  AccountEnv account;
  account.emplace_back("GH_TOKEN", process::Secret(token));
  ASSERT_TRUE(await_task(branch_op_as(repo_.root(), UpdateProject{}, std::move(account))));
  for (const std::string& line : capture.lines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vem::core::git
