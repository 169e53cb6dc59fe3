// The clone form's GitHub lists through a stand-in gh: owner names, the
// owners of an account (its login first, organisations after, each once) and
// an owner's repositories, with the account's token handed to every child.

#include "core/git/clone_lists.h"

#include <gtest/gtest.h>

#include "core/github/gh_fixtures.h"

namespace vem::core::git::clone {
namespace {

using test::await_task;
using test::TempTree;

AccountEnv bob_env() {
  AccountEnv env;
  env.emplace_back("GH_TOKEN", process::Secret("tok-bob"));
  return env;
}

TEST(CloneOwners, ValidNames) {
  EXPECT_TRUE(valid_owner("octo-cat"));
  EXPECT_TRUE(valid_owner(std::string(39, 'a')));
  for (const std::string& bad :
       {std::string(), std::string(40, 'a'), std::string("-octo"), std::string("octo_cat"),
        std::string("octo.cat"), std::string("octo cat"), std::string("\xC3\xA9t\xC3\xA9")}) {
    EXPECT_FALSE(valid_owner(bad)) << bad;
  }
  EXPECT_EQ(owner_lines("ann\n", ""), std::vector<std::string>{"ann"});
  EXPECT_EQ(owner_lines(" bob \r\n", "org\r\nbob\n-x\n\norg\nlast"),
            (std::vector<std::string>{"bob", "org", "last"}));
}

TEST(CloneOwners, TheLoginComesFirstAndEachNameOnce) {
  TempTree tree;
  const auto gh = test::scripted_gh(tree);
  auto owners = await_task(list_owners(bob_env(), gh));
  ASSERT_TRUE(owners) << owners.error().to_string();
  EXPECT_EQ(*owners, (std::vector<std::string>{"bob", "bob-org", "Bob-Tools"}));
  // An account without organisations has its login alone.
  auto alone = await_task(list_owners({}, gh));
  ASSERT_TRUE(alone);
  EXPECT_EQ(*alone, std::vector<std::string>{"ann"});
  EXPECT_EQ(TempTree::read(tree / "calls"),
            "api user --jq .login token=tok-bob\n"
            "api --paginate user/orgs --jq .[].login token=tok-bob\n"
            "api user --jq .login token=none\n"
            "api --paginate user/orgs --jq .[].login token=none\n");
}

TEST(CloneRepos, AnOwnersRepositoriesAndTheFailuresShown) {
  TempTree tree;
  const auto gh = test::scripted_gh(tree);
  tree.write("repos-bob-org",
             R"([{"nameWithOwner":"bob-org/tools","description":"Build tools","isPrivate":true,)"
             R"("isFork":false,"updatedAt":"2026-01-02T00:00:00Z"},)"
             R"({"nameWithOwner":"bob-org/site","description":null,"isPrivate":false,)"
             R"("isFork":true,"updatedAt":"2026-01-01T00:00:00Z"}])");
  auto repos = await_task(list_repos("bob-org", bob_env(), gh));
  ASSERT_TRUE(repos) << repos.error().to_string();
  ASSERT_EQ(repos->size(), 2u);
  EXPECT_EQ((*repos)[0].name_with_owner, "bob-org/tools");
  EXPECT_EQ((*repos)[0].description, "Build tools");
  EXPECT_TRUE((*repos)[0].is_private);
  EXPECT_TRUE((*repos)[1].is_fork);
  EXPECT_EQ(TempTree::read(tree / "calls"),
            "repo list bob-org --limit 1000 --json "
            "nameWithOwner,description,isPrivate,isFork,updatedAt token=tok-bob\n");

  // gh's own complaint, and output that is not the list.
  auto missing = await_task(list_repos("nobody", {}, gh));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().to_string(),
            "gh failed: could not resolve to a User with the login of 'nobody'");
  tree.write("repos-broken", "{}");
  auto broken = await_task(list_repos("broken", {}, gh));
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().to_string(), "unexpected gh output: expected an array");

  // A name gh could read as an option, or too long for GitHub, runs nothing.
  std::filesystem::remove(tree / "calls");
  for (const std::string& owner : {std::string("--help"), std::string(40, 'o')}) {
    auto refused = await_task(list_repos(owner, {}, gh));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "invalid argument: not a GitHub owner: " + owner);
  }
  EXPECT_FALSE(std::filesystem::exists(tree / "calls"));
}

TEST(CloneLists, AMissingGhIsNamed) {
  TempTree tree;
  auto owners = await_task(list_owners({}, tree / "no-gh-here"));
  ASSERT_FALSE(owners);
  EXPECT_EQ(owners.error().to_string(),
            "The GitHub CLI (gh) is not installed. Install it, then run `gh auth login`.");
}

}  // namespace
}  // namespace vem::core::git::clone
