// "github-accounts.json": valid logins, setting and removing, the written form.

#include "core/config/github_accounts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

using test::files::read_file;
using test::files::write_file;

TEST(GitHubAccounts, OnlyValidLoginsAreHandedOut) {
  struct Case {
    std::string login;
    bool valid;
  };
  const std::vector<Case> cases = {
      {std::string(100, 'a'), true},
      {std::string(101, 'a'), false},
      {"", false},
      {"-lead", false},
      {"trail-", true},
      {"a.b_c", true},
      {"has space", false},
      {"a/b", false},
      {"a+b", false},
      {"caf\u00E9", false},
  };
  GitHubAccounts accounts;
  GitHubAccounts::Logins expected;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string host = "host" + std::to_string(i);
    EXPECT_EQ(valid_login(cases[i].login), cases[i].valid) << cases[i].login;
    accounts.set("/p", host, cases[i].login);
    if (cases[i].valid) expected[host] = cases[i].login;
  }
  EXPECT_EQ(accounts.for_project("/p"), expected);
  EXPECT_EQ(accounts.projects["/p"].size(), cases.size());
  EXPECT_TRUE(accounts.for_project("/absent").empty());
}

TEST(GitHubAccounts, SetAndRemove) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  GitHubAccounts accounts;
  accounts.set("/p", "github.com", "me");
  accounts.set("/p", "code.example.com", "work");
  accounts.set("/p", "github.com", "other");
  accounts.clone["github.com"] = "me";
  accounts.clone["code.example.com"] = "work";
  ASSERT_TRUE(store.save_github_accounts(accounts).has_value());
  EXPECT_EQ(read_file(dir / "github-accounts.json"), R"({
  "projects": {
    "/p": {
      "code.example.com": "work",
      "github.com": "other"
    }
  },
  "clone": {
    "code.example.com": "work",
    "github.com": "me"
  }
})");
  EXPECT_EQ(store.load_github_accounts(), accounts);

  const GitHubAccounts before = accounts;
  accounts.set("/absent", "github.com", std::nullopt);
  accounts.set("/p", "absent.host", std::nullopt);
  EXPECT_EQ(accounts, before);
  accounts.set("/p", "github.com", std::nullopt);
  accounts.set("/p", "code.example.com", std::nullopt);
  EXPECT_FALSE(accounts.projects.contains("/p"));
}

TEST(GitHubAccounts, InvalidFilesGiveEmptyMaps) {
  for (const char* text : {R"({"projects": {"/p": ["me"]}})", R"({"clone": {"github.com": 1}})",
                           R"({"clone": null})", R"({"clone": {}, "clone": {}})"}) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "github-accounts.json", text);
    EXPECT_EQ(ConfigStore(dir.path()).load_github_accounts(), GitHubAccounts{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
  }
}

}  // namespace
}  // namespace vem::core::config
