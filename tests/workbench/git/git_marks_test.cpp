// The git change marks of open documents in a window over a real
// repository: the committed text is read once per HEAD commit, the marks are
// computed against it and shift with edits at once, are computed again after
// a pause in typing, and a new commit makes the documents read again.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "workbench/git/git_refresh.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/tick_until.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::git {
namespace {

// The editor's kinds of a line change, not git's kinds of a file change.
using MarkKind = editor::changes::ChangeKind;

struct GitMarksTest : ::testing::Test {
  test::GitRepo repo;
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<session::Workbench> window;
  session::Instant now = session::Clock::now();

  void SetUp() override {
    repo.commit_file("a.txt", "one\ntwo\nthree\nfour\n", "first");
    repo.write("a.txt", "one\nTWO\nthree\nfour\nfive\n");
    session::WorkbenchOptions options = test::unwatched();
    options.parts.git = std::make_shared<GitRefresh>();
    window = session::Workbench::in_app(shared, test::make_waker(), std::move(options));
    ASSERT_TRUE(window->open_workspace(repo.root(), now));
  }
  documents::OpenDocument* doc() { return window->documents().get_mut("a.txt"); }
  template <typename F>
  bool tick_until(F condition) {
    return test::tick_until(*window, now, condition);
  }
  bool marks_current() {
    documents::OpenDocument* document = doc();
    return document != nullptr && document->git_marks.current(document->doc.edit_count);
  }
  std::vector<std::pair<std::size_t, MarkKind>> marks() {
    std::vector<std::pair<std::size_t, MarkKind>> shown;
    for (const editor::changes::LineChange& change : doc()->git_marks.changes)
      shown.emplace_back(change.lines.start, change.kind);
    return shown;
  }
};

TEST_F(GitMarksTest, MarksFollowEditsAndAreComputedAgainAfterAPause) {
  window->open_file("a.txt");
  ASSERT_TRUE(tick_until([&] { return marks_current(); }));
  EXPECT_EQ(marks(), (std::vector<std::pair<std::size_t, MarkKind>>{{1, MarkKind::Modified},
                                                                    {4, MarkKind::Added}}));

  // A line typed at the top moves both marks down at once.
  documents::OpenDocument* document = doc();
  document->doc.replace_ranges({editor::document::Repl{"zero\n", 0, 0}});
  document->after_edit();
  EXPECT_EQ(marks(), (std::vector<std::pair<std::size_t, MarkKind>>{{2, MarkKind::Modified},
                                                                    {5, MarkKind::Added}}));
  // Within the pause nothing is computed; the window asks to wake when it ends.
  now = *doc()->git_marks.edited_at + std::chrono::milliseconds(100);
  const std::optional<session::Delay> wake = window->process(now);
  ASSERT_TRUE(wake.has_value());
  EXPECT_LE(*wake, std::chrono::milliseconds(50));
  EXPECT_FALSE(marks_current());
  now = *doc()->git_marks.edited_at + std::chrono::milliseconds(150);
  ASSERT_TRUE(tick_until([&] { return marks_current(); }));
  EXPECT_EQ(marks(), (std::vector<std::pair<std::size_t, MarkKind>>{
                         {0, MarkKind::Added}, {2, MarkKind::Modified}, {5, MarkKind::Added}}));
}

TEST_F(GitMarksTest, ANewCommitIsReadAgainAndAFileWithoutHistoryHasNoMarks) {
  repo.write("new.txt", "fresh\n");
  window->open_file("a.txt");
  window->open_file("new.txt");
  ASSERT_TRUE(tick_until([&] { return marks_current(); }));
  ASSERT_TRUE(tick_until([&] {
    const documents::OpenDocument* fresh = window->documents().get("new.txt");
    return fresh != nullptr && fresh->git_marks.current(fresh->doc.edit_count);
  }));
  EXPECT_TRUE(window->documents().get("new.txt")->git_marks.changes.empty());
  EXPECT_FALSE(window->documents().get("new.txt")->git_marks.base);

  repo.git({"commit", "-q", "-am", "second"});
  window->refresh_git(now);
  ASSERT_TRUE(tick_until([&] { return marks_current() && marks().empty(); }));
  ASSERT_TRUE(doc()->git_marks.base.has_value());
  EXPECT_EQ(doc()->git_marks.base->to_string(), "one\nTWO\nthree\nfour\nfive\n");
}

}  // namespace
}  // namespace vem::workbench::git
