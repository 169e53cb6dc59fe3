#include "workbench/forms/apply_form_action.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/forms/open_clone_form.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::forms {
namespace {

struct PushingGit final : GitForms, CloneForms {
  void run_branch_op(core::git::BranchOp) override {}
  void submit_commit(bool push) override { commits.push_back(push); }
  void start_clone(CloneRequest request) override { clones.push_back(request.repository); }
  std::optional<std::string> checked_out_branch() const override { return std::nullopt; }
  std::vector<bool> commits;
  std::vector<std::string> clones;
};

struct RecordingLoads final : GitHubForms {
  void load_accounts(FormTicket form) override { calls.push_back({"accounts", "", "", form}); }
  void load_owners(std::string account, FormTicket form) override {
    calls.push_back({"owners", std::move(account), "", form});
  }
  void load_repos(std::string account, std::string owner, FormTicket form) override {
    calls.push_back({"repos", std::move(account), std::move(owner), form});
  }
  struct Call {
    std::string what;
    std::string account;
    std::string owner;
    FormTicket form;
    friend bool operator==(const Call&, const Call&) = default;
  };
  std::vector<Call> calls;
};

struct FormActionFixture : ::testing::Test {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<session::Workbench> window =
      session::Workbench::in_app(shared, test::make_waker(), test::unwatched());
  test::FakePlatform platform;
  std::shared_ptr<PushingGit> git = std::make_shared<PushingGit>();
  std::shared_ptr<RecordingLoads> loads = std::make_shared<RecordingLoads>();
  FormServices services{nullptr, nullptr, git, nullptr, nullptr, nullptr, loads, git};
  session::Instant now = session::Clock::now();

  void apply(const FormAction& action) {
    apply_form_action(*window, action, services, platform, now);
  }
  CloneForm& clone() { return *window->form().get<CloneForm>(); }
};

TEST_F(FormActionFixture, TheGitHubSourceLoadsAccountsThenOwnersThenRepositories) {
  const FormTicket ticket = window->form().open(CloneForm{});
  clone().error = "Choose a repository.";
  apply(action::SetCloneSource{true});
  EXPECT_TRUE(clone().github);
  EXPECT_FALSE(clone().error);
  EXPECT_TRUE(clone().picker.loading);

  clone().picker.loading = false;
  clone().picker.accounts = {"ann", "bob"};
  clone().picker.owner = "old-owner";
  clone().picker.selected = "old-owner/repo";
  apply(action::SetCloneAccount{"bob"});
  EXPECT_EQ(clone().picker.account, "bob");
  EXPECT_FALSE(clone().picker.owner);
  EXPECT_FALSE(clone().picker.selected);
  EXPECT_TRUE(clone().picker.loading);

  clone().picker.owners = {"bob", "bob-org"};
  apply(action::SetGitHubOwner{"bob-org"});
  EXPECT_EQ(clone().picker.owner, "bob-org");
  // The owner already chosen, or one the list does not hold, loads nothing.
  apply(action::SetGitHubOwner{"bob-org"});
  apply(action::SetGitHubOwner{"stranger"});
  EXPECT_EQ(clone().picker.owner, "bob-org");

  apply(action::SelectGitHubRepo{"bob-org/tools"});
  EXPECT_EQ(clone().picker.selected, "bob-org/tools");
  EXPECT_EQ(clone().folder, "tools");

  const std::vector<RecordingLoads::Call> expected = {
      {"accounts", "", "", ticket},
      {"owners", "bob", "", ticket},
      {"repos", "bob", "bob-org", ticket},
  };
  EXPECT_EQ(loads->calls, expected);
}

TEST_F(FormActionFixture, TheFolderFollowsTheUrlUntilTyped) {
  window->form().open(CloneForm{});
  clone().url = "https://example.com/team/widgets.git";
  apply(action::CloneNameFollows{});
  EXPECT_EQ(clone().folder, "widgets");
  clone().url = "https://example.com/team/gadgets.git";
  apply(action::CloneNameFollows{});
  EXPECT_EQ(clone().folder, "gadgets");

  clone().folder = "mine";
  clone().folder_edited = true;
  clone().url = "https://example.com/team/other.git";
  apply(action::CloneNameFollows{});
  EXPECT_EQ(clone().folder, "mine");
}

TEST_F(FormActionFixture, ARunningCloneKeepsItsAccount) {
  window->form().open(CloneForm{});
  clone().github = true;
  clone().picker.account = "ann";
  clone().busy = true;
  apply(action::SetCloneAccount{"bob"});
  EXPECT_EQ(clone().picker.account, "ann");
  EXPECT_TRUE(loads->calls.empty());
}

TEST_F(FormActionFixture, SubmitCancelAndPushReachTheirControllers) {
  window->form().open(CloneForm{});
  clone().url = "https://example.com/team/widgets.git";
  clone().folder = "widgets";
  clone().location = tree.path().string();
  apply(action::Submit{});
  ASSERT_EQ(git->clones.size(), 1u);
  EXPECT_TRUE(clone().busy);
  window->clone_cancel() = core::process::Cancel();
  apply(action::Cancel{});
  EXPECT_TRUE(window->form().is_open());
  EXPECT_TRUE(clone().cancel_requested);

  window->form().open(CommitForm{});
  apply(action::CommitAndPush{});
  apply(action::Submit{});
  EXPECT_EQ(git->commits, (std::vector<bool>{true, false}));
  apply(action::Cancel{});
  EXPECT_FALSE(window->form().is_open());
}

TEST_F(FormActionFixture, BrowseAsksOnlyForFormsWithALocation) {
  window->form().open(Move{});
  apply(action::Browse{});
  EXPECT_TRUE(platform.folder_replies.empty());
  window->form().open(CloneForm{});
  apply(action::Browse{});
  EXPECT_EQ(platform.folder_replies.size(), 1u);
}

struct AmendCase {
  bool amend;
  std::string message;
  std::string expected;
};

TEST_F(FormActionFixture, AmendFillsABlankMessageAndTakesItBackUnchanged) {
  const AmendCase cases[] = {
      {true, "  ", "last message"},
      {true, "typed", "typed"},
      {false, "last message", ""},
      {false, "last message, edited", "last message, edited"},
  };
  for (const AmendCase& c : cases) {
    CommitForm form;
    form.info.last_message = "last message";
    form.amend = c.amend;
    form.message = c.message;
    window->form().open(form);
    apply(action::AmendChanged{});
    EXPECT_EQ(window->form().get<CommitForm>()->message, c.expected) << c.message;
  }
}

TEST_F(FormActionFixture, TheCloneFormOffersTheRecentProjectsParent) {
  const std::filesystem::path parent = tree.mkdir("src");
  const core::config::Environment env{[&](std::string_view name) -> std::optional<std::string> {
                                        if (name == "HOME") return (tree.path() / "home").string();
                                        return std::nullopt;
                                      },
                                      [] { return std::nullopt; }};
  EXPECT_EQ(default_projects_folder({}, env), tree.path() / "home");
  const std::vector<core::config::RecentProject> recent = {
      {(tree.path() / "gone" / "p").string(), {}, 0, {}}, {(parent / "p").string(), {}, 0, {}}};
  EXPECT_EQ(default_projects_folder(recent, env), parent);

  open_clone_form(*window, env);
  ASSERT_NE(window->form().get<CloneForm>(), nullptr);
  EXPECT_EQ(clone().location, (tree.path() / "home").string());
  EXPECT_EQ(clone().url, "");
}

}  // namespace
}  // namespace vem::workbench::forms
