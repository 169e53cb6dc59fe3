// A review suggestion goes through the edit pipeline only when the project
// is at the pull request's head commit: a real repository in a temporary
// folder, the head read by real git on the window's runtime, and the file
// read on its "vem-io" worker.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <asio/awaitable.hpp>
#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/lsp/uri.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/tick_until.h"

namespace vem::workbench::lang_edit {
namespace {

using core::lsp::types::DocumentEdits;
using core::lsp::types::TextEdit;
using core::lsp::types::WorkspaceEdit;

// The window's git feature as far as the head check sees it: whether a
// status refresh was asked for, and the git operation said to be running.
asio::awaitable<void> answer_suggestion_refresh(std::uint64_t epoch, session::Inbox inbox) {
  inbox.send(session::Message::seam(session::MessageKind::GitStatusLoaded, epoch));
  co_return;
}

class SuggestionGit final : public session::GitStatus {
 public:
  core::Awaitable<void> refresh(std::filesystem::path, std::uint64_t epoch,
                                session::Inbox inbox) override {
    refreshed = true;
    return answer_suggestion_refresh(epoch, std::move(inbox));
  }
  std::optional<std::string> running_operation() const override { return running; }

  std::atomic<bool> refreshed{false};
  std::optional<std::string> running;
};

struct SuggestionEdits : ::testing::Test {
  test::GitRepo repo{"project"};
  std::filesystem::path config = repo.tree().path() / "config";
  app::Shared shared = app::Shared::create(core::config::ConfigStore(config));
  std::shared_ptr<test::FakeWaker> waker = test::make_waker();
  session::Instant now = session::Clock::now();
  std::shared_ptr<SuggestionGit> git = std::make_shared<SuggestionGit>();
  std::unique_ptr<session::Workbench> window;
  std::string first_commit;
  std::string head;

  void SetUp() override {
    first_commit = repo.commit_file("src/a.rs", "a\nb\nold\nd\n", "first");
    head = repo.commit_file("src/a.rs", "a\nb\nc\nd\n", "second");
    session::WorkbenchOptions options;
    options.parts.watching = nullptr;
    options.parts.git = git;
    window = session::Workbench::in_app(shared, waker, std::move(options));
    ASSERT_TRUE(window->open_workspace(repo.root(), now));
    // The refresh of a newly opened project is done before the test starts.
    ASSERT_TRUE(suggestion_tick_until([&] {
      return git->refreshed && !window->git_refresh_due() && !window->git_refresh_running();
    }));
    git->refreshed = false;
  }
  void TearDown() override {
    if (window) window->shutdown(now);
  }

  template <typename F>
  bool suggestion_tick_until(F condition) {
    return test::tick_until(*window, now, condition, std::chrono::seconds(10));
  }

  // The suggestion replaces line 3 ("c") with "C", as the pull request shows
  // it at `commit`.
  void suggest(const std::string& commit, std::vector<std::string> old_lines = {"c"}) {
    WorkspaceEdit edit;
    edit.changes.push_back(DocumentEdits{core::lsp::uri::from_path(repo.root() / "src/a.rs"),
                                         {TextEdit{{{2, 0}, {3, 0}}, "C\n"}}});
    window->begin_workspace_edit(
        std::move(edit), core::lsp::PositionEncoding::Utf16,
        EditPurpose{purpose::Suggestion{"src/a.rs", std::move(old_lines), repo.root(), commit, 2}},
        now);
  }
  std::optional<std::string> last_toast() const {
    const auto& toasts = window->notifications().toasts();
    if (toasts.empty()) return std::nullopt;
    return toasts.back().message;
  }
};

TEST_F(SuggestionEdits, AtTheHeadInAnyLetterCaseTheSuggestionOpensTheFileChangedAtItsLine) {
  std::string upper = head;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  suggest(upper);
  ASSERT_TRUE(suggestion_tick_until([&] { return last_toast().has_value(); }));
  EXPECT_EQ(*last_toast(),
            "Applied the suggestion to src/a.rs in the editor (Undo takes it back). Save, commit "
            "and push to update the pull request.");
  const documents::OpenDocument* document = window->documents().active_document();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->path, "src/a.rs");
  EXPECT_EQ(document->doc.text.to_string(), "a\nb\nC\nd\n");
  EXPECT_TRUE(document->dirty());
  EXPECT_EQ(document->doc.line_col(document->doc.selection.primary().head),
            (std::pair<std::size_t, std::size_t>{2, 0}));
  EXPECT_EQ(repo.read("src/a.rs"), "a\nb\nc\nd\n");
}

TEST_F(SuggestionEdits, AnotherCommitCheckedOutNamesBothAndAsksForAGitRefresh) {
  repo.git({"checkout", "-q", first_commit});
  repo.write("src/a.rs", "a\nb\nc\nd\n");  // the lines fit; only the commit differs
  suggest(head);
  ASSERT_TRUE(suggestion_tick_until([&] { return last_toast().has_value(); }));
  EXPECT_EQ(*last_toast(), "The suggestion was not applied: the project is at commit " +
                               first_commit.substr(0, 8) +
                               ", not at the pull request's head commit " + head.substr(0, 8) +
                               "; check it out first (Check Out…)");
  EXPECT_TRUE(suggestion_tick_until([&] { return git->refreshed.load(); }));
  EXPECT_TRUE(window->documents().docs().empty());
  EXPECT_TRUE(window->edit_plans().waiting.empty());
}

TEST_F(SuggestionEdits, AGitOperationThatRunsStopsTheSuggestion) {
  git->running = "Pulling main";
  suggest(head);
  ASSERT_TRUE(suggestion_tick_until([&] { return last_toast().has_value(); }));
  EXPECT_EQ(*last_toast(),
            "The suggestion was not applied: Git is busy (Pulling main); try again when it is "
            "done");
  EXPECT_TRUE(window->documents().docs().empty());
}

TEST_F(SuggestionEdits, LinesEditedLocallyAreFoundBeforeGitIsAsked) {
  repo.write("src/a.rs", "a\nb\nmine\nd\n");
  suggest(head);
  ASSERT_TRUE(suggestion_tick_until([&] { return last_toast().has_value(); }));
  EXPECT_EQ(*last_toast(),
            "The suggestion was not applied: src/a.rs differs from the pull request at lines 3-3; "
            "is the project at its head, with no changes there?");
  EXPECT_TRUE(window->edit_plans().waiting.empty());
  EXPECT_TRUE(window->documents().docs().empty());
}

}  // namespace
}  // namespace vem::workbench::lang_edit
