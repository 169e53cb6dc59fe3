#include "core/github/host_accounts.h"

#include <gtest/gtest.h>

#include "core/github/gh_fixtures.h"
#include "core/process/process_test_support.h"

namespace vem::core::github {
namespace {

using test::await_task;
using test::TempTree;

TEST(ParseAuthStatus, RecordedOutputs) {
  struct Case {
    std::string_view name;
    std::string text;
    HostAccounts expected;
  };
  const std::string long_login(101, 'a');
  const std::vector<Case> cases{
      {"two accounts, second active",
       std::string(test::kAuthStatusTwoAccounts),
       {{"ada-work", "ada"}, "ada"}},
      {"older form names the active account",
       std::string(test::kAuthStatusOlder),
       {{"octocat"}, "octocat"}},
      {"stale token signs nobody in", std::string(test::kAuthStatusStale), {{}, std::nullopt}},
      {"signed out", std::string(test::kAuthStatusSignedOut), {{}, std::nullopt}},
      {"other hosts are not ours",
       "ghe.example.com\n  Logged in to ghe.example.com account bob (keyring)\n"
       "  - Active account: true\n  Logged in to github.com.evil account eve (keyring)\n",
       {{}, std::nullopt}},
      {"a login of 101 characters is ignored",
       "Logged in to github.com account " + long_login + " (keyring)\n- Active account: true\n",
       {{}, std::nullopt}},
      {"active after a skipped duplicate clears the active account",
       "Logged in to github.com account ada (keyring)\n- Active account: true\n"
       "Logged in to github.com account ada (keyring)\n- Active account: true\n",
       {{"ada"}, std::nullopt}},
      {"invalid login characters",
       "Logged in to github.com account -x\nLogged in to github.com as a/b\n",
       {{}, std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_auth_status(kPublicHost, c.text), c.expected) << c.name;
  }
}

TEST(ValidHost, Table) {
  EXPECT_TRUE(valid_host("github.com"));
  EXPECT_TRUE(valid_host("ghe-1.example.com"));
  for (const std::string_view bad :
       {"", "-github.com", "git hub.com", "a/b", "h\xC3\xA9.com", "a_b"}) {
    EXPECT_FALSE(valid_host(bad)) << bad;
  }
}

TEST(HostAccounts, RunsGhAuthStatusAndReadsBothStreams) {
  TempTree tree;
  // The accounts on standard output, the older form on standard error: both
  // streams are read whatever the exit status.
  const auto gh = test::fake_gh(tree, test::kAuthStatusTwoAccounts, test::kAuthStatusOlder, 1);
  auto accounts = await_task(host_accounts("github.com", gh));
  ASSERT_TRUE(accounts) << accounts.error().to_string();
  EXPECT_EQ(*accounts, (HostAccounts{{"ada-work", "ada", "octocat"}, "octocat"}));
  EXPECT_EQ(TempTree::read(tree / "args"), "auth\nstatus\n--hostname=github.com\n");

  const auto signed_out = test::fake_gh(tree, "", test::kAuthStatusSignedOut, 1);
  EXPECT_EQ(await_task(host_accounts("github.com", signed_out)).value(), HostAccounts{});
}

TEST(HostAccounts, BadHostRunsNothing) {
  TempTree tree;
  const auto gh = test::fake_gh(tree, "", "", 0);
  auto refused = await_task(host_accounts("--hostname=x", gh));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "invalid argument: not a GitHub host: --hostname=x");
  EXPECT_FALSE(std::filesystem::exists(tree / "args"));
}

TEST(GhError, Texts) {
  EXPECT_EQ(gh_error(CoreError::ToolMissing{"gh"}),
            "The GitHub CLI (gh) is not installed. Install it, then run `gh auth login`.");
  EXPECT_EQ(gh_error(CoreError::ToolFailed{"gh", std::string(test::kAuthStatusSignedOut)}),
            "Not logged in to GitHub: run `gh auth login` in a terminal.");
  EXPECT_EQ(gh_error(CoreError::ToolFailed{"gh", "HTTP 502"}), "gh failed: HTTP 502");
  EXPECT_EQ(gh_error(CoreError::Timeout{20}), CoreError(CoreError::Timeout{20}).to_string());
  EXPECT_EQ(gh_error(CoreError::Message{"cannot use the GitHub account a on github.com: x"}),
            "cannot use the GitHub account a on github.com: x");
}

}  // namespace
}  // namespace vem::core::github
