#include "core/git/clone_task.h"

#include <mutex>

#include <asio/awaitable.hpp>
#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/github/gh_fixtures.h"
#include "core/support/log_capture.h"

namespace vem::core::git::clone {
namespace {

using test::await_task;
using test::GitRepo;
using test::TempTree;

// What the window's inbox would receive.
class Recorder : public CloneReporter {
 public:
  void progress(const Progress& value) override {
    std::lock_guard lock(mutex_);
    progress_.push_back(value);
  }
  void finished(CloneEnd end) override {
    std::lock_guard lock(mutex_);
    ends_.push_back(std::move(end));
  }
  std::vector<Progress> progress_;
  std::vector<CloneEnd> ends_;

 private:
  std::mutex mutex_;
};

// The GitHub client's token answer, scripted.
class ScriptedTokens : public github::AccountTokens {
 public:
  explicit ScriptedTokens(Result<AccountEnv> answer) : answer_(std::move(answer)) {}
  asio::awaitable<Result<AccountEnv>> for_choices(config::GitHubAccounts::Logins choices) override {
    asked_.push_back(std::move(choices));
    co_return answer_;
  }
  Result<AccountEnv> answer_;
  std::vector<config::GitHubAccounts::Logins> asked_;
};

// Runs a task that gives nothing to its end.
asio::awaitable<bool> to_end(asio::awaitable<void> task) {
  co_await std::move(task);
  co_return true;
}

AccountEnv token_env(const std::string& token) {
  AccountEnv env;
  env.emplace_back("GH_TOKEN", process::Secret(token));
  return env;
}

class CloneTask : public ::testing::Test {
 protected:
  CloneTask() : source_("src") {
    source_.commit_file("f", "1\n", "one");
    bare_ = source_.tree().path() / "bare.git";
    source_.git({"clone", "-q", "--bare", source_.root().string(), bare_.string()});
  }
  CloneRequest url_request(std::string url, std::string folder) const {
    CloneRequest request;
    request.source = Source::Url;
    request.repository = std::move(url);
    request.parent = parent_.path();
    request.folder = std::move(folder);
    return request;
  }
  std::shared_ptr<Recorder> run(CloneRequest request,
                                std::shared_ptr<github::AccountTokens> tokens = nullptr) {
    auto recorder = std::make_shared<Recorder>();
    if (!tokens) tokens = std::make_shared<ScriptedTokens>(AccountEnv{});
    await_task(to_end(clone_task(std::move(request), std::move(tokens), recorder)));
    return recorder;
  }

  GitRepo source_;
  std::filesystem::path bare_;
  TempTree parent_;
};

TEST_F(CloneTask, ClonesByFileUrlWithProgressThenByPath) {
  auto by_url = run(url_request("file://" + bare_.string(), "by-url"));
  ASSERT_EQ(by_url->ends_.size(), 1u);
  ASSERT_TRUE(by_url->ends_[0].has_value()) << by_url->ends_[0].error().value_or("cancelled");
  EXPECT_EQ(*by_url->ends_[0], parent_ / "by-url");
  EXPECT_EQ(TempTree::read(parent_ / "by-url" / "f"), "1\n");
  // git reports its transfer over file:// and every value reaches the window.
  ASSERT_FALSE(by_url->progress_.empty());
  EXPECT_EQ(by_url->progress_.back().percent, 100);

  auto by_path = run(url_request("  " + bare_.string() + " ", "by-path"));
  ASSERT_EQ(by_path->ends_.size(), 1u);
  ASSERT_TRUE(by_path->ends_[0].has_value());
  EXPECT_EQ(TempTree::read(parent_ / "by-path" / "f"), "1\n");
}

TEST_F(CloneTask, FailuresReachTheFormAsText) {
  auto rejected = run(url_request("file:///nonexistent/repo.git", "x"));
  ASSERT_EQ(rejected->ends_.size(), 1u);
  ASSERT_FALSE(rejected->ends_[0].has_value());
  const std::optional<std::string>& text = rejected->ends_[0].error();
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->starts_with("git failed: ")) << *text;
  EXPECT_NE(text->find("/nonexistent/repo.git"), std::string::npos) << *text;
  EXPECT_FALSE(std::filesystem::exists(parent_ / "x"));

  // An invalid-argument refusal shows its own sentence, without a prefix.
  auto refused = run(url_request("relative/path", "x"));
  EXPECT_EQ(refused->ends_.at(0).error(),
            "Use an https or ssh URL, user@host:path, or a local path.");
  parent_.write("taken", "");
  auto taken = run(url_request(bare_.string(), "taken"));
  EXPECT_EQ(taken->ends_.at(0).error(), (parent_ / "taken").string() + " already exists.");
}

TEST_F(CloneTask, CancelledCloneEndsWithoutTextAndLeavesNothing) {
  for (const bool existed : {false, true}) {
    const std::string folder = existed ? "kept" : "new";
    if (existed) parent_.mkdir(folder);
    CloneRequest request = url_request("file://" + bare_.string(), folder);
    request.cancel.cancel();
    auto cancelled = run(std::move(request));
    ASSERT_EQ(cancelled->ends_.size(), 1u);
    ASSERT_FALSE(cancelled->ends_[0].has_value());
    EXPECT_EQ(cancelled->ends_[0].error(), std::nullopt);
    EXPECT_EQ(std::filesystem::exists(parent_ / folder), existed);
    if (existed) {
      EXPECT_TRUE(std::filesystem::is_empty(parent_ / folder));
    }
  }
}

TEST_F(CloneTask, TokenFailureEndsTheTaskBeforeAnyChild) {
  struct Case {
    CoreError error;
    std::string text;
  };
  const std::vector<Case> cases{
      {CoreError::Message{"cannot use the GitHub account bob on github.com: gh failed: no"},
       "cannot use the GitHub account bob on github.com: gh failed: no"},
      {CoreError::ToolMissing{"gh"},
       "The GitHub CLI (gh) is not installed. Install it, then run `gh auth login`."},
      {CoreError::ToolFailed{"gh", "To get started with GitHub CLI, please run:  gh auth login"},
       "Not logged in to GitHub: run `gh auth login` in a terminal."},
  };
  for (const Case& c : cases) {
    auto tokens = std::make_shared<ScriptedTokens>(fail(c.error));
    CloneRequest request;
    request.source = Source::GitHub;
    request.repository = "octo/app";
    request.parent = parent_.path();
    request.folder = "app";
    request.chosen_account = "bob";
    request.active_account = "ada";
    auto ended = run(std::move(request), tokens);
    ASSERT_EQ(ended->ends_.size(), 1u);
    EXPECT_EQ(ended->ends_[0].error(), c.text);
    EXPECT_TRUE(ended->progress_.empty());
    ASSERT_EQ(tokens->asked_.size(), 1u);
    EXPECT_EQ(tokens->asked_[0], (config::GitHubAccounts::Logins{{"github.com", "bob"}}));
  }
  EXPECT_TRUE(std::filesystem::is_empty(parent_.path()));
}

TEST(CloneAuth, OnlyAnotherAccountThanTheActiveOneAsksForItsToken) {
  struct Case {
    std::optional<std::string> chosen;
    std::optional<std::string> active;
    bool asks;
  };
  const std::vector<Case> cases{
      {std::nullopt, "ada", false}, {std::nullopt, std::nullopt, false},
      {"ada", "ada", false},        {"bob", "ada", true},
      {"bob", std::nullopt, true},  {"Ada", "ada", true},  // compared exactly
  };
  for (const Case& c : cases) {
    auto tokens = std::make_shared<ScriptedTokens>(token_env("tok"));
    auto env = await_task(clone_auth(c.chosen, c.active, tokens));
    ASSERT_TRUE(env.has_value()) << env.error().to_string();
    EXPECT_EQ(tokens->asked_.size(), c.asks ? 1u : 0u) << c.chosen.value_or("none");
    if (!c.asks) {
      EXPECT_TRUE(env->empty());
      continue;
    }
    EXPECT_EQ(tokens->asked_[0], (config::GitHubAccounts::Logins{{"github.com", *c.chosen}}));
    ASSERT_EQ(env->size(), 1u);
    EXPECT_EQ(env->at(0).first, "GH_TOKEN");
    EXPECT_EQ(env->at(0).second.expose(), "tok");
  }
}

TEST(CloneAccounts, OutcomesOfTheAccountCheck) {
  TempTree tree;
  auto two = await_task(clone_accounts(test::fake_gh(tree, test::kAuthStatusTwoAccounts, "", 0)));
  ASSERT_TRUE(two.has_value()) << two.error().to_string();
  EXPECT_EQ(*two, (github::HostAccounts{{"ada-work", "ada"}, "ada"}));
  EXPECT_EQ(TempTree::read(tree / "args"), "auth\nstatus\n--hostname=github.com\n");

  // Signed out: no accounts, which the form shows as the not-logged-in text.
  auto none = await_task(clone_accounts(test::fake_gh(tree, "", test::kAuthStatusSignedOut, 1)));
  ASSERT_TRUE(none.has_value()) << none.error().to_string();
  EXPECT_TRUE(none->accounts.empty());

  auto missing = await_task(clone_accounts(tree / "no-such-gh"));
  EXPECT_EQ(missing.error().to_string(),
            "The GitHub CLI (gh) is not installed. Install it, then run `gh auth login`.");
}

TEST(CloneTaskLog, TokensNeverReachTheLog) {
  test::LogCapture capture;
  TempTree parent;
  const std::string token = "ghp_task_secret_value";
  // Runs as far as a child can get on this machine: gh runs with the token
  // when installed, or is reported missing; cancelled either way.
  CloneRequest request;
  request.source = Source::GitHub;
  request.repository = "octo/app";
  request.parent = parent.path();
  request.folder = "app";
  request.chosen_account = "bob";
  request.cancel.cancel();
  auto recorder = std::make_shared<Recorder>();
  await_task(to_end(clone_task(std::move(request),
                               std::make_shared<ScriptedTokens>(token_env(token)), recorder)));
  ASSERT_EQ(recorder->ends_.size(), 1u);
  for (const std::string& line : capture.lines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
  if (!recorder->ends_[0].has_value() && recorder->ends_[0].error()) {
    EXPECT_EQ(recorder->ends_[0].error()->find(token), std::string::npos);
  }
}

TEST(FormError, InvalidArgumentAloneOthersDisplayed) {
  EXPECT_EQ(form_error(CoreError::InvalidArgument{"Enter the repository's URL."}),
            "Enter the repository's URL.");
  EXPECT_EQ(form_error(CoreError::ToolFailed{"git", "fatal: nope"}), "git failed: fatal: nope");
  EXPECT_EQ(form_error(CoreError::Message{"plain"}), "plain");
}

}  // namespace
}  // namespace vem::core::git::clone
