// The clone form's GitHub lists in a window, loaded by a stand-in gh on the
// window's runtime: choosing the GitHub source lists the signed-in accounts,
// picks one, lists its owners and the first owner's repositories, each
// answer taken only while the form still shows what it was asked for.

#include "workbench/github/clone_lists.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/github/gh_fixtures.h"
#include "workbench/forms/apply_form_action.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/tick_until.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::github {
namespace {

namespace action = forms::action;

constexpr std::string_view kBobAndAnnActive =
    "github.com\n"
    "  Logged in to github.com account bob (keyring)\n"
    "  - Active account: false\n"
    "  Logged in to github.com account ann (keyring)\n"
    "  - Active account: true\n"
    "  Logged in to github.com account carol (keyring)\n"
    "  - Active account: false\n";

constexpr std::string_view kOneRepo =
    R"([{"nameWithOwner":"%s","description":"Notes","isPrivate":false,"isFork":false,)"
    R"("updatedAt":"2026-01-01T00:00:00Z"}])";

std::string one_repo(std::string_view name) {
  std::string text(kOneRepo);
  text.replace(text.find("%s"), 2, name);
  return text;
}

struct CloneListsTest : ::testing::Test {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::filesystem::path gh = test::scripted_gh(tree);
  std::unique_ptr<session::Workbench> window;
  test::FakePlatform platform;
  session::Instant now = session::Clock::now();
  forms::FormTicket ticket;

  void SetUp() override {
    tree.write("status", kBobAndAnnActive);
    tree.write("repos-ann", one_repo("ann/notes"));
    tree.write("repos-bob", one_repo("bob/dots"));
    tree.write("repos-bob-org", one_repo("bob-org/tools"));
  }
  void start(std::filesystem::path program) {
    session::WorkbenchOptions options = test::unwatched();
    options.gh_program = std::move(program);
    window = session::Workbench::in_app(shared, test::make_waker(), std::move(options));
    ticket = window->form().open(forms::CloneForm{});
  }
  void apply(const forms::FormAction& action) {
    forms::FormServices services;
    services.github = window->github_forms();
    forms::apply_form_action(*window, action, services, platform, now);
  }
  forms::GitHubPicker& picker() { return window->form().get<forms::CloneForm>()->picker; }
  // Ticks until no list is loading; false after twenty seconds.
  bool settle() {
    return test::tick_until(*window, now, [&] { return !picker().loading; });
  }
  std::vector<std::string> repo_names() {
    std::vector<std::string> names;
    for (const forms::GitHubRepo& repo : picker().repos)
      names.push_back(repo.name);
    return names;
  }
};

TEST_F(CloneListsTest, GhsActiveAccountListsItsOwnersAndRepositoriesWithoutAToken) {
  start(gh);
  apply(action::SetCloneSource{true});
  EXPECT_TRUE(picker().loading);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(picker().list_error) << *picker().list_error;
  EXPECT_EQ(picker().accounts, (std::vector<std::string>{"bob", "ann", "carol"}));
  EXPECT_EQ(picker().gh_active, "ann");
  EXPECT_EQ(picker().account, "ann");
  EXPECT_EQ(picker().owners, std::vector<std::string>{"ann"});
  EXPECT_EQ(picker().owner, "ann");
  EXPECT_EQ(repo_names(), std::vector<std::string>{"ann/notes"});
  EXPECT_EQ(picker().repos[0].description, "Notes");
  EXPECT_EQ(test::TempTree::read(tree / "calls"),
            "auth status --hostname=github.com token=none\n"
            "api user --jq .login token=none\n"
            "api --paginate user/orgs --jq .[].login token=none\n"
            "repo list ann --limit 1000 --json "
            "nameWithOwner,description,isPrivate,isFork,updatedAt token=none\n");
}

TEST_F(CloneListsTest, TheRememberedAccountActsThroughItsTokenAndOwnersSwitch) {
  core::config::GitHubAccounts remembered;
  remembered.clone.emplace("github.com", "bob");
  ASSERT_TRUE(core::config::ConfigStore(tree.path() / "config").save_github_accounts(remembered));
  start(gh);
  apply(action::SetCloneSource{true});
  ASSERT_TRUE(settle());
  EXPECT_EQ(picker().account, "bob");
  EXPECT_EQ(picker().owners, (std::vector<std::string>{"bob", "bob-org", "Bob-Tools"}));
  EXPECT_EQ(repo_names(), std::vector<std::string>{"bob/dots"});

  apply(action::SelectGitHubRepo{"bob/dots"});
  apply(action::SetGitHubOwner{"bob-org"});
  EXPECT_TRUE(picker().loading);
  EXPECT_TRUE(picker().repos.empty());
  EXPECT_FALSE(picker().selected);
  ASSERT_TRUE(settle());
  EXPECT_EQ(repo_names(), std::vector<std::string>{"bob-org/tools"});
  const std::string calls = test::TempTree::read(tree / "calls");
  EXPECT_NE(calls.find("auth token --hostname=github.com --user=bob token=none\n"),
            std::string::npos);
  EXPECT_NE(calls.find("repo list bob-org --limit 1000 --json "
                       "nameWithOwner,description,isPrivate,isFork,updatedAt token=tok-bob\n"),
            std::string::npos);
}

TEST_F(CloneListsTest, EachFailureIsTheListsErrorAndEndsTheLoading) {
  struct Case {
    std::string_view name;
    std::string status;
    bool missing_gh;
    std::string error;
  };
  const std::vector<Case> cases{
      {"nobody signed in", "You are not logged into any GitHub hosts.\n", false,
       "Not logged in to GitHub: run `gh auth login` in a terminal."},
      {"no gh", std::string(kBobAndAnnActive), true,
       "The GitHub CLI (gh) is not installed. Install it, then run `gh auth login`."},
  };
  for (const Case& c : cases) {
    tree.write("status", c.status);
    start(c.missing_gh ? tree.path() / "nowhere" / "gh" : gh);
    apply(action::SetCloneSource{true});
    ASSERT_TRUE(settle()) << c.name;
    EXPECT_EQ(picker().list_error, c.error) << c.name;
  }

  // An account without a token, and an owner gh knows nothing of.
  tree.write("status", kBobAndAnnActive);
  start(gh);
  apply(action::SetCloneSource{true});
  ASSERT_TRUE(settle());
  apply(action::SetCloneAccount{"carol"});
  ASSERT_TRUE(settle());
  EXPECT_EQ(picker().list_error,
            "cannot use the GitHub account carol on github.com: gh failed: no oauth token found "
            "for --user=carol");
  EXPECT_TRUE(picker().owners.empty());

  std::filesystem::remove(tree / "repos-ann");
  apply(action::SetCloneAccount{"ann"});
  ASSERT_TRUE(settle());
  EXPECT_EQ(picker().owner, "ann");
  EXPECT_EQ(picker().list_error, "gh failed: could not resolve to a User with the login of 'ann'");
}

TEST_F(CloneListsTest, AnAnswerForAnotherChoiceOrFormChangesNothing) {
  start(gh);
  apply(action::SetCloneSource{true});
  ASSERT_TRUE(settle());
  ASSERT_EQ(repo_names(), std::vector<std::string>{"ann/notes"});

  const auto deliver = [&](std::unique_ptr<session::SeamPayload> answer,
                           session::MessageKind kind) {
    window->handle(session::Message::seam(kind, 0, std::move(answer)), now);
  };
  auto other_account = std::make_unique<CloneOwnersAnswer>();
  other_account->form = ticket;
  other_account->account = "bob";
  other_account->owners = std::vector<std::string>{"bob"};
  deliver(std::move(other_account), session::MessageKind::CloneOwnersLoaded);
  auto other_owner = std::make_unique<CloneReposAnswer>();
  other_owner->form = ticket;
  other_owner->account = "ann";
  other_owner->owner = "ann-org";
  other_owner->repos = std::vector<core::git::clone::GhRepo>{{"ann-org/x", {}, false, false, ""}};
  deliver(std::move(other_owner), session::MessageKind::CloneReposLoaded);
  EXPECT_EQ(picker().owners, std::vector<std::string>{"ann"});
  EXPECT_EQ(repo_names(), std::vector<std::string>{"ann/notes"});

  // The same account and owner, but for the form that was closed before this
  // one opened.
  const forms::FormTicket old = ticket;
  window->form().close();
  ticket = window->form().open(forms::CloneForm{});
  picker().account = "ann";
  picker().owner = "ann";
  auto late = std::make_unique<CloneReposAnswer>();
  late->form = old;
  late->account = "ann";
  late->owner = "ann";
  late->repos = std::unexpected(std::string("late"));
  deliver(std::move(late), session::MessageKind::CloneReposLoaded);
  EXPECT_FALSE(picker().list_error);
}

}  // namespace
}  // namespace vem::workbench::github
