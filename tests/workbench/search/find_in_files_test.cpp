// Find in Files in a window: a search over a real project, the waiting for
// ripgrep detection, unsaved documents searched apart, late answers.

#include <gtest/gtest.h>

#include "workbench/search/search_window_fixture.h"
#include "workbench/session/async_runtime.h"
#include "workbench/support/fake_platform.h"

namespace vem::workbench::search {
namespace {

namespace cs = core::search;
using testing::SearchWindowTest;

TEST_F(SearchWindowTest, FindsMatchesAcrossTheProject) {
  without_ripgrep();
  write("src/a.txt", "alpha\nneedle one\n");
  write("b.txt", "needle two needle\n");
  write("c.txt", "nothing\n");
  search_for("needle");
  EXPECT_EQ(group_paths(), (std::vector<std::string>{"b.txt", "src/a.txt"}));
  EXPECT_EQ(panel().results.match_count, 3U);
  ASSERT_TRUE(std::holds_alternative<PhaseDone>(panel().phase));
  EXPECT_TRUE(panel().status(now).starts_with("3 matches in 2 files · "));
  ASSERT_TRUE(panel().last);
  EXPECT_EQ(panel().last->case_mode, cs::CaseMode::Smart);
  EXPECT_EQ(panel().history, (std::vector<std::string>{"needle"}));
}

TEST_F(SearchWindowTest, ScopeAndPatternErrorsEndTheSearch) {
  without_ripgrep();
  panel().scope = Scope::open_files();
  search_for("x");
  EXPECT_EQ(panel().status(now), "0 matches in 0 files · search failed: No files are open.");
  panel().scope = Scope::current_file();
  search_for("x");
  EXPECT_EQ(panel().status(now),
            "0 matches in 0 files · search failed: No file is open in the editor.");
  panel().scope = Scope::project();
  panel().regex = true;
  search_for("(open");
  ASSERT_TRUE(std::holds_alternative<PhaseDone>(panel().phase));
  EXPECT_EQ(std::get<PhaseDone>(panel().phase).summary.outcome.kind,
            cs::Outcome::Kind::InvalidPattern);
  panel().regex = false;
  panel().include = "[abc";
  search_for("x");
  EXPECT_TRUE(panel().status(now).starts_with("Invalid pattern: "));
}

TEST_F(SearchWindowTest, UnsavedDocumentsAreSearchedInTheirEditorText) {
  without_ripgrep();
  write("open.txt", "needle on disk\n");
  write("other.txt", "needle\n");
  ASSERT_NE(open("open.txt"), nullptr);
  type("open.txt", "x\n");  // now line 2 holds the match, unsaved
  search_for("needle");
  const FileGroup* group = panel().results.group_mut("open.txt");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->buffer_version, doc("open.txt")->doc.history.version);
  ASSERT_EQ(group->lines.size(), 1U);
  EXPECT_EQ(group->lines[0].line, 2U);
  EXPECT_NE(panel().results.group_mut("other.txt"), nullptr);

  // Outside the scope, neither the disk nor the buffer shows.
  panel().scope = Scope::in_directory("sub/");
  write("sub/x.txt", "needle\n");
  search_for("needle");
  EXPECT_EQ(group_paths(), (std::vector<std::string>{"sub/x.txt"}));
}

TEST_F(SearchWindowTest, BufferResultsOfAnEditedDocumentAreDropped) {
  without_ripgrep();
  write("open.txt", "needle\n");
  ASSERT_NE(open("open.txt"), nullptr);
  type("open.txt", "a ");
  panel().query = "needle";
  search().run_search(now, false);  // the buffer job has answered into the inbox
  type("open.txt", "b ");
  finish_search();
  EXPECT_EQ(panel().results.group_mut("open.txt"), nullptr);
}

TEST_F(SearchWindowTest, SearchesWaitForOneDetection) {
  panel().query = "needle";
  write("a.txt", "needle\n");
  search().run_search(now, false);
  search().run_search(now, false);
  search().run_search(now, true);
  EXPECT_TRUE(std::holds_alternative<PhasePending>(panel().phase));
  EXPECT_EQ(panel().status(now), "Searching…");
  ASSERT_EQ(detection.jobs.size(), 1U);
  EXPECT_EQ(detection.jobs.front().first, "search-rg-detect");
  detection.run_next();
  finish_search();
  EXPECT_TRUE(std::holds_alternative<cs::rg::Ripgrep>(search().runtime().rg) ||
              std::holds_alternative<RgNotAvailable>(search().runtime().rg));
  EXPECT_EQ(group_paths(), (std::vector<std::string>{"a.txt"}));
  // The last waiting search remembered its query.
  EXPECT_EQ(panel().history, (std::vector<std::string>{"needle"}));
}

TEST_F(SearchWindowTest, DetectionThatCannotStartRunsTheWaitingSearchAtOnce) {
  search().set_thread_starter(test::refusing_starter());
  write("a.txt", "needle\n");
  panel().query = "needle";
  search().run_search(now, true);
  ASSERT_TRUE(std::holds_alternative<RgNotAvailable>(search().runtime().rg));
  EXPECT_EQ(std::get<RgNotAvailable>(search().runtime().rg).reason, "cannot look for ripgrep");
  EXPECT_FALSE(std::holds_alternative<PhasePending>(panel().phase));
  finish_search();
  EXPECT_EQ(group_paths(), (std::vector<std::string>{"a.txt"}));
}

TEST_F(SearchWindowTest, StaleDetectionAnswerStartsAnother) {
  panel().query = "needle";
  search().run_search(now, false);
  ASSERT_EQ(detection.jobs.size(), 1U);
  core::config::Settings settings = window->settings();
  settings.search_ripgrep_path = "  /nowhere/rg ";
  ASSERT_TRUE(window->apply_settings(settings, now));
  detection.run_next();  // answers for the old, empty setting
  pump();
  ASSERT_EQ(detection.jobs.size(), 1U);
  detection.run_next();
  pump();
  ASSERT_TRUE(std::holds_alternative<RgNotAvailable>(search().runtime().rg));
  EXPECT_EQ(std::get<RgNotAvailable>(search().runtime().rg).reason,
            "ripgrep was not found at /nowhere/rg.");
  finish_search();
}

TEST_F(SearchWindowTest, StoppingWhileWaitingKeepsTheAnswerAndRunsNothing) {
  panel().query = "needle";
  search().run_search(now, false);
  search().cancel_search();
  EXPECT_TRUE(std::holds_alternative<PhaseIdle>(panel().phase));
  EXPECT_EQ(panel().status(now), "Press Enter to search");
  detection.run_next();
  pump();
  EXPECT_FALSE(std::holds_alternative<RgDetecting>(search().runtime().rg));
  EXPECT_TRUE(std::holds_alternative<PhaseIdle>(panel().phase));
  EXPECT_FALSE(search().runtime().search);
}

TEST_F(SearchWindowTest, LateSummaryOfAStoppedSearchChangesNothingNewer) {
  without_ripgrep();
  write("a.txt", "needle\n");
  panel().query = "needle";
  search().run_search(now, false);
  const std::uint64_t generation = search().runtime().generation;
  // Live search: the query is emptied while the search runs.
  core::config::Settings settings = window->settings();
  settings.search_live = true;
  ASSERT_TRUE(window->apply_settings(settings, now));
  panel().query.clear();
  search().search_query_changed(now);
  cs::Summary late;
  late.outcome = cs::Outcome::cancelled();
  search().search_event(generation, cs::SearchEvent{cs::SearchEvent::Done{late}}, now);
  EXPECT_TRUE(std::holds_alternative<PhaseIdle>(panel().phase));
  EXPECT_EQ(panel().status(now), "");

  // Stopped, then a new query typed: its pending state stays.
  panel().query = "needle";
  search().run_search(now, false);
  search().cancel_search();
  panel().query = "needles";
  search().search_query_changed(now);
  search().search_event(search().runtime().generation, cs::SearchEvent{cs::SearchEvent::Done{late}},
                        now);
  EXPECT_TRUE(std::holds_alternative<PhasePending>(panel().phase));
  finish_search();
}

TEST_F(SearchWindowTest, StopReportsCancelled) {
  without_ripgrep();
  panel().query = "needle";
  search().run_search(now, false);
  search().cancel_search();
  finish_search();
  ASSERT_TRUE(std::holds_alternative<PhaseDone>(panel().phase));
  const auto kind = std::get<PhaseDone>(panel().phase).summary.outcome.kind;
  EXPECT_TRUE(kind == cs::Outcome::Kind::Cancelled || kind == cs::Outcome::Kind::Finished);
}

TEST_F(SearchWindowTest, ExclusionGlobsFromTheSettings) {
  core::config::Settings settings = window->settings();
  settings.explorer_exclude = {".git", ".DS_Store", ".git/"};
  settings.search_exclude = {"dist"};
  ASSERT_TRUE(window->apply_settings(settings, now));
  EXPECT_EQ(search().search_excludes(), (std::vector<std::string>{".DS_Store", ".git/", "dist"}));
}

TEST_F(SearchWindowTest, OpeningAResultSelectsTheMatchOrSaysItMoved) {
  without_ripgrep();
  write("a.txt", "zero\n  find me here\n");
  search_for("me");
  ASSERT_EQ(panel().results.rows.size(), 2U);
  search().open_search_row(Row::line_of(0, 0), now);
  pump();
  documents::OpenDocument* document = doc("a.txt");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->doc.selected_text(), "me");

  document->doc.history.sealed = true;
  document->doc.replace_ranges({editor::document::Repl{"xx", 6, 6}});
  document->after_edit();
  search().open_search_row(Row::line_of(0, 0), now);
  EXPECT_TRUE(toasted(
      "a.txt changed since the search: the match is no longer at line 2. Refresh the search."));
  EXPECT_EQ(panel().results.groups[0].note, "changed since the search");
}

TEST_F(SearchWindowTest, EditedOpenDocumentsAreSearchedAgainOnceTheirEditsPause) {
  without_ripgrep();
  write("a.txt", "needle\n");
  write("b.txt", "needle\n");
  documents::OpenDocument* a = open("a.txt");
  ASSERT_NE(a, nullptr);
  search_for("needle");
  ASSERT_EQ(group_paths(), (std::vector<std::string>{"a.txt", "b.txt"}));
  const auto group_of = [&](const std::string& path) -> const FileGroup* {
    for (const FileGroup& group : panel().results.groups) {
      if (group.path == path) return &group;
    }
    return nullptr;
  };
  const auto edit = [&](std::string text, std::size_t at) {
    documents::OpenDocument* document = doc("a.txt");
    document->doc.history.sealed = true;
    document->doc.replace_ranges({editor::document::Repl{std::move(text), at, at}});
    document->after_edit();
  };

  edit("needle ", 0);
  (void)window->process(now + std::chrono::milliseconds(100));
  EXPECT_EQ(group_of("a.txt")->lines.size(), 1U) << "not before the edits pause";
  (void)window->process(now + std::chrono::milliseconds(200));
  (void)window->process(now + std::chrono::milliseconds(450));
  ASSERT_NE(group_of("a.txt"), nullptr);
  EXPECT_EQ(group_of("a.txt")->lines.size(), 1U);
  EXPECT_EQ(group_of("a.txt")->lines[0].ranges.size(), 2U) << "the buffer's two matches";
  EXPECT_EQ(group_of("a.txt")->buffer_version, doc("a.txt")->doc.history.version);
  EXPECT_EQ(panel().results.match_count, 3U);

  // No match left in the text: its group goes; the file on disk is untouched.
  documents::OpenDocument* document = doc("a.txt");
  document->doc.history.sealed = true;
  document->doc.replace_ranges({editor::document::Repl{"", 0, document->doc.text.len_bytes()}});
  document->after_edit();
  (void)window->process(now + std::chrono::milliseconds(500));
  (void)window->process(now + std::chrono::milliseconds(900));
  EXPECT_EQ(group_paths(), std::vector<std::string>{"b.txt"});

  // Typed back and closed without saving: its group says so.
  edit("needle\n", 0);
  (void)window->process(now + std::chrono::milliseconds(1000));
  (void)window->process(now + std::chrono::milliseconds(1400));
  ASSERT_NE(group_of("a.txt"), nullptr);
  ASSERT_TRUE(window->documents().remove("a.txt"));
  (void)window->process(now + std::chrono::milliseconds(1500));
  EXPECT_EQ(group_of("a.txt")->note, "closed without saving; refresh to search the file");
  EXPECT_EQ(read("a.txt"), "needle\n");
}

TEST_F(SearchWindowTest, FindInDirectoryScopesToTheExplorersSelectionFirst) {
  write("src/main.rs", "fn main() {}\n");
  write("top.txt", "x\n");
  test::FakePlatform platform;
  ASSERT_TRUE(window->execute(CommandId::ExplorerReload, platform, now));
  pump();
  explorer::Explorer* tree = window->explorer();
  ASSERT_NE(tree, nullptr);
  window->explorer_effect(tree->reveal_path("src/main.rs"));
  pump();
  ASSERT_EQ(tree->selected_paths(), std::vector<std::string>{"src/main.rs"});

  struct Case {
    std::optional<std::string> selected;
    Scope scope;
    std::string label;
  };
  const Case cases[] = {
      {"src/main.rs", Scope::in_directory("src"), "Directory: src"},
      {"src", Scope::in_directory("src"), "Directory: src"},
      {"top.txt", Scope::in_directory(""), "Directory: (project folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.value_or("(nothing)"));
    panel().scope = Scope::open_files();
    tree->select(c.selected);
    ASSERT_TRUE(window->execute(CommandId::SearchFindInDirectory, platform, now));
    EXPECT_EQ(panel().scope, c.scope);
    EXPECT_EQ(panel().scope.label(), c.label);
  }

  // Nothing selected and no document open: the panel keeps its scope.
  tree->select(std::nullopt);
  panel().scope = Scope::open_files();
  ASSERT_TRUE(window->execute(CommandId::SearchFindInDirectory, platform, now));
  EXPECT_EQ(panel().scope, Scope::open_files());
}

}  // namespace
}  // namespace vem::workbench::search
