// Account tokens through a stand-in gh: one token variable per host kind, the
// token read from `gh auth token` and refused when gh failed or printed more
// than one word, and a request that fails as a whole naming only the account
// and host.

#include "core/github/account_auth.h"

#include <gtest/gtest.h>

#include "core/github/gh_fixtures.h"

namespace vem::core::github {
namespace {

using test::await_task;
using test::TempTree;

TEST(TokenVariable, ByHost) {
  EXPECT_EQ(token_variable("github.com"), "GH_TOKEN");
  EXPECT_EQ(token_variable("octo.ghe.com"), "GH_TOKEN");
  EXPECT_EQ(token_variable("ghe.com"), "GH_TOKEN");
  EXPECT_EQ(token_variable("ghe.example.com"), "GH_ENTERPRISE_TOKEN");
  EXPECT_EQ(token_variable("GITHUB.COM"), "GH_ENTERPRISE_TOKEN");
}

TEST(AccountToken, ReadsOneWordFromGh) {
  TempTree tree;
  auto token = await_task(account_token("github.com", "bob", test::scripted_gh(tree)));
  ASSERT_TRUE(token) << token.error().to_string();
  EXPECT_EQ(token->expose(), "tok-bob");
  EXPECT_EQ(TempTree::read(tree / "calls"),
            "auth token --hostname=github.com --user=bob token=none\n");

  struct Case {
    std::string_view name;
    std::string out;
    std::string err;
    int code;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"gh's complaint", "", "no oauth token found\n", 1, "gh failed: no oauth token found"},
      {"silent failure", "", "", 1, "gh failed: no token for bob on github.com"},
      {"empty output", "  \n", "", 0, "gh failed: no token for bob on github.com"},
      {"two words", "tok one\n", "", 0, "gh failed: no token for bob on github.com"},
      {"a non-breaking space", "tok\xC2\xA0one\n", "", 0,
       "gh failed: no token for bob on github.com"},
  };
  for (const Case& c : cases) {
    auto refused =
        await_task(account_token("github.com", "bob", test::fake_gh(tree, c.out, c.err, c.code)));
    ASSERT_FALSE(refused) << c.name;
    EXPECT_EQ(refused.error().to_string(), c.shown) << c.name;
  }

  const auto gh = test::fake_gh(tree, "tok\n", "", 0);
  std::filesystem::remove(tree / "args");
  auto bad = await_task(account_token("github.com", "--user=eve", gh));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(),
            "invalid argument: not a GitHub account: --user=eve on github.com");
  EXPECT_FALSE(std::filesystem::exists(tree / "args"));
}

TEST(GhAccountTokens, OneTokenPerVariableAndFailuresNameTheAccount) {
  TempTree tree;
  GhAccountTokens tokens(test::scripted_gh(tree));
  EXPECT_TRUE(await_task(tokens.for_choices({})).value().empty());
  EXPECT_FALSE(std::filesystem::exists(tree / "calls"));

  // Hosts in ascending order: the Enterprise Cloud host comes first and takes
  // GH_TOKEN; the public host then has no variable left and runs nothing.
  auto env = await_task(tokens.for_choices({{"github.com", "ann"}, {"a.ghe.com", "bob"}}));
  ASSERT_TRUE(env) << env.error().to_string();
  ASSERT_EQ(env->size(), 1u);
  EXPECT_EQ((*env)[0].first, "GH_TOKEN");
  EXPECT_EQ((*env)[0].second.expose(), "tok-bob");

  // Two Enterprise Server hosts share one variable, so neither gets it.
  std::filesystem::remove(tree / "calls");
  auto none =
      await_task(tokens.for_choices({{"one.example.com", "bob"}, {"two.example.com", "bob"}}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(std::filesystem::exists(tree / "calls"));

  auto failed = await_task(tokens.for_choices({{"github.com", "ann"}}));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().to_string(),
            "cannot use the GitHub account ann on github.com: gh failed: no oauth token found for "
            "--user=ann");
}

}  // namespace
}  // namespace vem::core::github
