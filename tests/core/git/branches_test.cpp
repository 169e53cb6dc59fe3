#include "core/git/branches.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"

namespace vem::core::git {
namespace {

using test::await_task;
using test::GitRepo;

std::string line(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const auto part : parts) {
    if (!text.empty()) text.push_back('\0');
    text += part;
  }
  return text + "\n";
}

TEST(ParseBranches, Lines) {
  const std::string text =
      line({"refs/heads/main", "*", "", "origin/main", "[ahead 2, behind 5]", "1700000000"}) +
      line({"refs/heads/gone", " ", "", "origin/gone", "[gone]", " 12 "}) +
      line({"refs/heads/behind", " ", "", "origin/b", "[behind 1]", "x"}) +
      line({"refs/heads/plain", " ", "", "", "", ""}) +
      line({"refs/remotes/origin/HEAD", " ", "refs/remotes/origin/main", "", "", "1"}) +
      line({"refs/remotes/origin/main", " ", "", "origin/zzz", "", "1", "extra"}) +
      line({"refs/tags/v1.0.0", " ", "", "", "", "1"}) + line({"refs/heads", "", "", "", ""}) +
      std::string("refs/heads/crlf\0\0\0\0\0\x35\r\n", 23);
  const std::vector<Branch> expected{
      {"main", false, true, "origin/main", 2, 5, false, 1700000000},
      {"gone", false, false, "origin/gone", 0, 0, true, 12},
      {"behind", false, false, "origin/b", 0, 1, false, 0},
      {"plain", false, false, std::nullopt, 0, 0, false, 0},
      {"origin/main", true, false, std::nullopt, 0, 0, false, 1},
      {"crlf", false, false, std::nullopt, 0, 0, false, 5},
  };
  EXPECT_EQ(parse_branches(text), expected);
}

TEST(RecentBranches, FromTheReflog) {
  const auto make = [](std::string name, bool remote, bool head) {
    Branch branch;
    branch.name = std::move(name);
    branch.remote = remote;
    branch.is_head = head;
    return branch;
  };
  const std::vector<Branch> list{make("feature", false, true), make("main", false, false),
                                 make("fix", false, false),    make("origin/main", true, false),
                                 make("a", false, false),      make("b", false, false),
                                 make("c", false, false),      make("d", false, false)};
  EXPECT_EQ(recent_branches("checkout: moving from main to feature\n"
                            "commit: something\n"
                            "checkout: moving from fix to main\n"
                            "checkout: moving from origin/main to deleted\n"
                            "checkout: moving from 1234abc to fix\n",
                            list),
            (std::vector<std::string>{"main", "fix"}));
  EXPECT_EQ(recent_branches("checkout: moving from a to b\ncheckout: moving from c to d\n"
                            "checkout: moving from main to fix\ncheckout: moving from x to y\n",
                            list),
            (std::vector<std::string>{"b", "a", "d", "c", "fix"}));
}

TEST(BranchRef, Refnames) {
  EXPECT_EQ(BranchRef::local("main").refname().value(), "refs/heads/main");
  EXPECT_EQ((BranchRef{"origin/x", true}).refname().value(), "refs/remotes/origin/x");
  EXPECT_EQ(BranchRef::local("-x").refname().error().to_string(),
            "invalid argument: invalid branch name: -x");
}

class BranchesRepo : public ::testing::Test {
 protected:
  BranchesRepo() : upstream_("up"), repo_("work") {
    upstream_.commit_file("f", "1\n", "one");
    upstream_.git({"branch", "feature"});
    repo_.git({"remote", "add", "origin", upstream_.root().string()});
    repo_.git({"remote", "add", "origin/mirror", upstream_.root().string()});
    repo_.git({"fetch", "-q", "origin"});
    repo_.git({"fetch", "-q", "origin/mirror"});
    repo_.git({"switch", "-q", "-c", "main", "--track", "origin/main"});
  }
  GitRepo upstream_;
  GitRepo repo_;
};

TEST_F(BranchesRepo, ListsBranchesWithUpstreams) {
  repo_.git({"branch", "topic", "--track", "origin/feature"});
  repo_.git({"switch", "-q", "topic"});
  repo_.git({"switch", "-q", "main"});
  upstream_.git({"branch", "-D", "feature"});
  repo_.git({"fetch", "-q", "--prune", "origin"});
  auto result = await_task(branches(repo_.root()));
  ASSERT_TRUE(result) << result.error().to_string();
  std::vector<std::string> names;
  for (const Branch& b : result->branches)
    names.push_back(b.name);
  // The prune of origin also took the refs of origin/mirror, which lie in its
  // namespace.
  EXPECT_EQ(names, (std::vector<std::string>{"main", "topic", "origin/main"}));
  EXPECT_TRUE(result->branches[0].is_head);
  EXPECT_EQ(result->branches[0].upstream, "origin/main");
  EXPECT_TRUE(result->branches[1].gone);
  EXPECT_EQ(result->recent, (std::vector<std::string>{"topic"}));
}

TEST_F(BranchesRepo, RemoteQuestions) {
  EXPECT_EQ(await_task(current_branch(repo_.root())).value(), "main");
  EXPECT_EQ(await_task(split_remote(repo_.root(), "origin/mirror/x")).value(),
            (RemoteBranch{"origin/mirror", "x"}));
  EXPECT_EQ(await_task(split_remote(repo_.root(), "elsewhere/x")).error().to_string(),
            "invalid argument: not a remote branch: elsewhere/x");
  EXPECT_EQ(await_task(upstream_of(repo_.root(), "main")).value(),
            (RemoteBranch{"origin", "main"}));
  repo_.git({"branch", "loose"});
  EXPECT_EQ(await_task(upstream_of(repo_.root(), "loose")).value(), std::nullopt);
  repo_.git({"switch", "-q", "--detach"});
  EXPECT_EQ(await_task(current_branch(repo_.root())).value(), std::nullopt);
}

TEST_F(BranchesRepo, SwitchToARemoteBranch) {
  auto switched = await_task(switch_branch(repo_.root(), BranchRef{"origin/feature", true}));
  ASSERT_TRUE(switched) << switched.error().to_string();
  EXPECT_EQ(*switched, "feature");
  EXPECT_EQ(await_task(upstream_of(repo_.root(), "feature")).value(),
            (RemoteBranch{"origin", "feature"}));
  // An existing local branch is only switched to; its upstream stays.
  repo_.git({"switch", "-q", "main"});
  repo_.git({"branch", "--unset-upstream", "feature"});
  switched = await_task(switch_branch(repo_.root(), BranchRef{"origin/feature", true}));
  ASSERT_TRUE(switched);
  EXPECT_EQ(await_task(upstream_of(repo_.root(), "feature")).value(), std::nullopt);
  EXPECT_EQ(await_task(switch_branch(repo_.root(), BranchRef::local("main"))).value(), "main");
  auto refused = await_task(switch_branch(repo_.root(), BranchRef::local("--orphan")));
  EXPECT_EQ(refused.error().to_string(), "invalid argument: invalid branch name: --orphan");
  auto missing = await_task(switch_branch(repo_.root(), BranchRef::local("nope")));
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().is<CoreError::ToolFailed>());
}

}  // namespace
}  // namespace vem::core::git
