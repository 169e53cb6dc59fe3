// A submitted clone form in a window: git clones a real repository into the
// new folder on the window's runtime, the form closes and the clone opens as
// the project; a failed clone writes git's complaint into the form and makes
// it editable again; progress lines reach only the form they were sent for.

#include "workbench/git/clone_run.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/workspace/canonical_path.h"
#include "workbench/forms/apply_form_action.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/tick_until.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::git {
namespace {

struct CloneRunTest : ::testing::Test {
  test::GitRepo source{"source"};
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<session::Workbench> window =
      session::Workbench::in_app(shared, test::make_waker(), test::unwatched());
  test::FakePlatform platform;
  session::Instant now = session::Clock::now();

  void SetUp() override { source.commit_file("README.md", "hello\n", "first"); }
  forms::FormTicket open(std::string url, std::string folder) {
    forms::CloneForm form;
    form.url = std::move(url);
    form.location = tree.path().string();
    form.folder = std::move(folder);
    return window->form().open(std::move(form));
  }
  void submit() {
    forms::FormServices services;
    services.clone = window->clone_forms();
    forms::apply_form_action(*window, forms::action::Submit{}, services, platform, now);
  }
  forms::CloneForm* form() { return window->form().get<forms::CloneForm>(); }
  template <typename F>
  bool tick_until(F condition) {
    return test::tick_until(*window, now, condition, std::chrono::seconds(30));
  }
};

TEST_F(CloneRunTest, TheCloneOpensAsTheProject) {
  open(source.root().string(), "copy");
  submit();
  ASSERT_NE(form(), nullptr);
  EXPECT_TRUE(form()->busy);
  ASSERT_TRUE(tick_until([&] { return !window->form().is_open(); }));
  ASSERT_NE(window->workspace(), nullptr);
  const std::filesystem::path copy = tree.path() / "copy";
  EXPECT_EQ(window->workspace()->root(), core::workspace::canonical_path(copy).value_or(copy));
  EXPECT_EQ(test::TempTree::read(copy / "README.md"), "hello\n");
  EXPECT_TRUE(std::filesystem::is_directory(copy / ".git"));
}

TEST_F(CloneRunTest, AFailedCloneTellsWhyAndTheFormCanBeUsedAgain) {
  open((tree.path() / "no-such-repository").string(), "copy");
  submit();
  ASSERT_TRUE(tick_until([&] { return form() != nullptr && !form()->busy; }));
  ASSERT_TRUE(form()->error.has_value());
  EXPECT_TRUE(form()->error->starts_with("git failed: ")) << *form()->error;
  EXPECT_FALSE(std::filesystem::exists(tree.path() / "copy"));
  EXPECT_EQ(window->workspace(), nullptr);

  // Corrected, the same form clones.
  form()->url = source.root().string();
  submit();
  ASSERT_TRUE(tick_until([&] { return !window->form().is_open(); }));
  EXPECT_EQ(test::TempTree::read(tree.path() / "copy" / "README.md"), "hello\n");
}

TEST_F(CloneRunTest, AGitHubCloneRemembersItsAccountForTheNewProject) {
  const std::filesystem::path cloned = tree.mkdir("cloned");
  forms::CloneForm github;
  github.github = true;
  github.picker.account = "bob";
  github.picker.gh_active = "ann";
  github.busy = true;
  session::CloneOutcome outcome;
  outcome.form = window->form().open(std::move(github));
  outcome.folder = cloned;
  window->handle(session::Message{session::MessageKind::CloneFinished, 0, outcome}, now);
  EXPECT_FALSE(window->form().is_open());
  ASSERT_NE(window->workspace(), nullptr);
  const core::config::GitHubAccounts kept =
      core::config::ConfigStore(tree.path() / "config").load_github_accounts();
  EXPECT_EQ(kept.clone.at("github.com"), "bob");
  const std::string key = core::workspace::canonical_path(cloned).value_or(cloned).string();
  EXPECT_EQ(kept.for_project(key).at("github.com"), "bob");
}

TEST_F(CloneRunTest, ProgressReachesOnlyTheRunningFormItWasSentFor) {
  const forms::FormTicket first = open(source.root().string(), "copy");
  const auto report = [&](const forms::FormTicket& ticket, std::uint8_t percent) {
    auto progress = std::make_unique<CloneProgressReport>();
    progress->form = ticket;
    progress->progress = core::git::clone::Progress{"Receiving objects", percent};
    window->handle(
        session::Message::seam(session::MessageKind::CloneProgress, 0, std::move(progress)), now);
  };
  report(first, 10);
  EXPECT_FALSE(form()->progress) << "not cloning yet";
  form()->busy = true;
  report(first, 40);
  EXPECT_EQ(form()->progress, "Receiving objects");
  EXPECT_TRUE(form()->has_percent);
  EXPECT_EQ(form()->percent, 40);

  window->form().close();
  open(source.root().string(), "other");
  form()->busy = true;
  report(first, 90);
  EXPECT_FALSE(form()->progress);
}

}  // namespace
}  // namespace vem::workbench::git
