#include "core/git/clone_form_rules.h"

#include <gtest/gtest.h>

#include "core/config/github_accounts.h"
#include "core/support/temp_tree.h"

namespace vem::core::git::clone {
namespace {

using test::TempTree;

TEST(FollowingFolder, FromTheSource) {
  struct Case {
    Source source;
    std::string url;
    std::optional<std::string> repository;
    std::string folder;
  };
  const std::vector<Case> cases{
      {Source::Url, "https://example.com/team/tool/", std::nullopt, "tool"},
      {Source::Url, "git@example.com:team/tool.git", "octo/app", "tool"},
      {Source::Url, "https://example.com/.git", std::nullopt, ""},
      {Source::Url, "", std::nullopt, ""},
      {Source::GitHub, "https://example.com/x", "octo/app", "app"},
      {Source::GitHub, "", std::nullopt, ""},
      {Source::GitHub, "", "no-slash", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(following_folder(c.source, c.url, c.repository), c.folder) << c.url;
  }
}

class RememberAccount : public ::testing::Test {
 protected:
  RememberAccount() : store_(tree_ / "config") {
    tree_.mkdir("real/project");
    std::filesystem::create_directory_symlink(tree_ / "real", tree_ / "link");
  }
  config::GitHubAccounts saved() const { return store_.load_github_accounts(); }

  TempTree tree_;
  config::ConfigStore store_;
};

TEST_F(RememberAccount, ActiveAccountUpdatesOnlyTheCloneChoice) {
  config::GitHubAccounts before;
  before.clone["github.com"] = "old";
  before.clone["ghe.example.com"] = "kept";
  before.set("/elsewhere", "github.com", "someone");
  ASSERT_TRUE(store_.save_github_accounts(before));

  ASSERT_TRUE(remember_clone_account(store_, tree_ / "link" / "project", "ada", "ada"));
  config::GitHubAccounts after = before;
  after.clone["github.com"] = "ada";
  EXPECT_EQ(saved(), after);
}

TEST_F(RememberAccount, AnotherAccountIsAlsoTheProjectsOwn) {
  for (const std::optional<std::string>& active :
       {std::optional<std::string>("ada"), std::optional<std::string>()}) {
    ASSERT_TRUE(remember_clone_account(store_, tree_ / "link" / "project", "bob", active));
    const config::GitHubAccounts accounts = saved();
    EXPECT_EQ(accounts.clone.at("github.com"), "bob");
    // Keyed by the canonical folder, as the window keys its project.
    const std::string key = std::filesystem::canonical(tree_ / "real" / "project").string();
    EXPECT_EQ(accounts.for_project(key), (config::GitHubAccounts::Logins{{"github.com", "bob"}}));
    EXPECT_EQ(accounts.projects.size(), 1u);
  }
  // A folder that cannot be made canonical is recorded as given.
  ASSERT_TRUE(remember_clone_account(store_, tree_ / "gone", "bob", "ada"));
  EXPECT_EQ(saved().for_project((tree_ / "gone").string()).at("github.com"), "bob");
}

TEST_F(RememberAccount, NoChosenAccountWritesNothing) {
  ASSERT_TRUE(remember_clone_account(store_, tree_ / "real" / "project", std::nullopt, "ada"));
  EXPECT_FALSE(std::filesystem::exists(tree_ / "config"));
}

TEST_F(RememberAccount, SaveFailureIsReportedWithTheLogin) {
  tree_.write("blocked", "");
  const config::ConfigStore blocked(tree_ / "blocked");
  auto saved = remember_clone_account(blocked, tree_ / "real" / "project", "bob", "ada");
  ASSERT_FALSE(saved);
  const std::string text = remember_failure_text("bob", saved.error());
  EXPECT_EQ(text,
            "Cannot save the GitHub account bob for the project: " + saved.error().to_string());
}

}  // namespace
}  // namespace vem::core::git::clone
