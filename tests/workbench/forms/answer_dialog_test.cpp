#include "workbench/forms/answer_dialog.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::forms {
namespace {

namespace next = session::next;

struct RecordingSaving final : Saving {
  void save_then(session::Continuation next) override { saved.push_back(std::move(next)); }
  std::vector<session::Continuation> saved;
};

using test::unwatched;

struct AnswerFixture : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  std::filesystem::path other = tree.mkdir("other");
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<session::Workbench> window =
      session::Workbench::in_app(shared, test::make_waker(), unwatched());
  RecordingSaving saving;
  session::Instant now = session::Clock::now();

  void answer(Answer given) { answer_dialog(*window, given, &saving, now); }
  std::string root_name() const { return window->workspace()->root().filename().string(); }
};

TEST_F(AnswerFixture, NothingOpenDoesNothing) {
  answer(Answer::Confirm);
  EXPECT_FALSE(window->question().has_value());
}

TEST_F(AnswerFixture, OpenWhereAnswers) {
  ASSERT_TRUE(window->open_workspace(project, now));
  window->ask(Dialog::open_where("other"), next::OpenProjectHere{other});
  answer(Answer::NewWindow);
  EXPECT_FALSE(window->question().has_value());
  EXPECT_EQ(root_name(), "project");
  const std::vector<app::AppRequest> requests = shared.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto* opened = std::get_if<app::request::NewWindow>(&requests.front());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->folder, other);

  window->ask(Dialog::open_where("other"), next::OpenProjectHere{other});
  answer(Answer::Cancel);
  EXPECT_EQ(root_name(), "project");
  window->ask(Dialog::open_where("other"), next::OpenProjectHere{other});
  answer(Answer::ThisWindow);
  EXPECT_EQ(root_name(), "other");
}

TEST_F(AnswerFixture, RepositoryRootAnswers) {
  const std::filesystem::path inner = tree.mkdir("project/sub");
  window->ask(Dialog::open_repository_root("sub", "project"),
              next::OpenFolderOrRepository{inner, project});
  answer(Answer::OpenFolder);
  EXPECT_EQ(root_name(), "sub");
  window->close_workspace_now(now);
  window->ask(Dialog::open_repository_root("sub", "project"),
              next::OpenFolderOrRepository{inner, project});
  answer(Answer::OpenRepository);
  EXPECT_EQ(root_name(), "project");
}

TEST_F(AnswerFixture, SaveHandsTheContinuationToSavingAndDiscardRunsIt) {
  ASSERT_TRUE(window->open_workspace(project, now));
  const std::vector<std::string> names{"a.rs"};
  window->ask(Dialog::unsaved(names, "Save"), next::CloseProject{});
  answer(Answer::Save);
  ASSERT_EQ(saving.saved.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<next::CloseProject>(saving.saved.front()));
  EXPECT_NE(window->workspace(), nullptr);

  window->ask(Dialog::unsaved(names, "Save"), next::CloseProject{});
  answer(Answer::Discard);
  EXPECT_EQ(window->workspace(), nullptr);
  EXPECT_FALSE(window->question().has_value());
}

TEST_F(AnswerFixture, AnAnswerThatDoesNotFitDropsTheContinuation) {
  ASSERT_TRUE(window->open_workspace(project, now));
  window->ask(Dialog::git_confirm("Delete?", "Gone.", "Delete", true), next::CloseProject{});
  answer(Answer::ThisWindow);
  EXPECT_FALSE(window->question().has_value());
  EXPECT_NE(window->workspace(), nullptr);
  // A question asked over another replaces it; only the newer one is answered.
  window->ask(Dialog::discard_profile_changes(), next::CloseProject{});
  window->ask(Dialog::open_where("other"), next::OpenProjectHere{other});
  answer(Answer::Confirm);
  EXPECT_EQ(root_name(), "other");
  EXPECT_FALSE(window->question().has_value());
}

}  // namespace
}  // namespace vem::workbench::forms
