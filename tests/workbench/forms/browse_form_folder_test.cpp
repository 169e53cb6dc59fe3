#include "workbench/forms/browse_form_folder.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::forms {
namespace {

using test::unwatched;

struct BrowseFixture : ::testing::Test {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<session::Workbench> window =
      session::Workbench::in_app(shared, test::make_waker(), unwatched());
  test::FakePlatform platform;
  session::Instant now = session::Clock::now();

  // Answers the oldest folder question and handles what arrives.
  void answer(std::optional<std::filesystem::path> folder) {
    ASSERT_FALSE(platform.folder_replies.empty());
    session::PathReply reply = std::move(platform.folder_replies.front());
    platform.folder_replies.erase(platform.folder_replies.begin());
    std::move(reply).send(std::move(folder));
    window->process(now);
  }
};

TEST_F(BrowseFixture, TheChosenFolderGoesIntoTheFormItWasChosenFor) {
  NewWorktree worktree;
  worktree.error = "The location must be an absolute path.";
  window->form().open(worktree);
  browse_form_folder(*window, platform);
  answer(std::filesystem::path("/home/me/trees"));
  EXPECT_EQ(window->form().get<NewWorktree>()->location, "/home/me/trees");
  EXPECT_EQ(window->form().get<NewWorktree>()->error, std::nullopt);

  // Cancelled: nothing changes.
  browse_form_folder(*window, platform);
  answer(std::nullopt);
  EXPECT_EQ(window->form().get<NewWorktree>()->location, "/home/me/trees");

  // A running clone keeps its error; a form opened since the question is
  // left alone.
  CloneForm clone;
  clone.busy = true;
  clone.error = "shown";
  window->form().open(clone);
  browse_form_folder(*window, platform);
  answer(std::filesystem::path("/srv"));
  EXPECT_EQ(window->form().get<CloneForm>()->location, "/srv");
  EXPECT_EQ(window->form().get<CloneForm>()->error, "shown");
  browse_form_folder(*window, platform);
  window->form().open(NewProject{});
  answer(std::filesystem::path("/late"));
  EXPECT_EQ(window->form().get<NewProject>()->location, "");
}

TEST_F(BrowseFixture, OtherFormsAskNothing) {
  window->form().open(Move{});
  browse_form_folder(*window, platform);
  EXPECT_TRUE(platform.folder_replies.empty());
  window->form().close();
  browse_form_folder(*window, platform);
  EXPECT_TRUE(platform.folder_replies.empty());
}

}  // namespace
}  // namespace vem::workbench::forms
