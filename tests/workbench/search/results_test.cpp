// The Find in Files result model: grouping, rows, totals, selection, marks,
// clipboard texts, the status line, the history and the glob splitter.

#include "workbench/search/results.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace vem::workbench::search {
namespace {

namespace cs = core::search;

cs::FileMatches results_file(std::string path, std::vector<std::uint64_t> lines,
                             std::size_t ranges = 1) {
  cs::FileMatches file;
  file.path = std::move(path);
  for (std::uint64_t number : lines) {
    std::vector<cs::MatchRange> found;
    for (std::size_t i = 0; i < ranges; ++i)
      found.push_back({i * 2, i * 2 + 1});
    file.lines.push_back(cs::LineMatch::build(number, "a b c d  ", std::move(found)));
  }
  return file;
}

TEST(SearchResults, SecondBatchReplacesLinesInPlace) {
  Results results;
  results.add({results_file("a", {1, 2}), results_file("b", {3})}, std::nullopt, true);
  results.groups[0].expanded = false;
  results.groups[0].excluded = true;
  results.groups[0].note = "changed since the search";
  results.add({results_file("a", {7})}, 4, true);
  ASSERT_EQ(results.groups.size(), 2U);
  EXPECT_EQ(results.groups[0].path, "a");
  EXPECT_EQ(results.groups[0].lines.size(), 1U);
  EXPECT_FALSE(results.groups[0].expanded);
  EXPECT_TRUE(results.groups[0].excluded);
  EXPECT_FALSE(results.groups[0].note);
  EXPECT_EQ(results.groups[0].buffer_version, 4U);
}

TEST(SearchResults, TotalsIgnoreFolding) {
  Results results;
  cs::FileMatches none = results_file("n", {5}, 0);
  results.add({results_file("a", {1}, 3), none}, std::nullopt, true);
  EXPECT_EQ(results.match_count, 4U);
  EXPECT_EQ(results.line_count, 2U);
  for (auto& group : results.groups)
    group.expanded = false;
  results.rebuild();
  EXPECT_EQ(results.match_count, 4U);
  EXPECT_EQ(results.rows.size(), 2U);
}

TEST(SearchResults, SelectionFollowsFileAndLine) {
  Results results;
  results.add({results_file("b", {3, 9})}, std::nullopt, true);
  results.selected = 2;  // b:9
  results.add({results_file("a", {1})}, std::nullopt, true);
  ASSERT_TRUE(results.selected);
  EXPECT_EQ(results.rows[*results.selected], Row::line_of(0, 1));
  results.groups[0].expanded = false;
  results.rebuild();
  EXPECT_EQ(results.rows[*results.selected], Row::file(0));
  results.groups[0].expanded = true;
  results.rebuild();
  results.selected = 2;
  results.add({results_file("b", {3})}, std::nullopt, true);
  EXPECT_FALSE(results.selected);
  results.selected = 0;
  results.remove("b");
  EXPECT_FALSE(results.selected);
}

TEST(SearchResults, MarksAndTexts) {
  Results results;
  results.add({results_file("src/a.rs", {4})}, std::nullopt, true);
  const std::uint64_t before = results.revision;
  results.toggle_excluded(Row::line_of(0, 0));
  EXPECT_TRUE(results.groups[0].excluded_lines.contains(4));
  results.toggle_excluded(Row::line_of(9, 0));
  EXPECT_EQ(results.revision, before + 2);
  EXPECT_EQ(results.row_text(0), "src/a.rs");
  EXPECT_EQ(results.row_text(1), "src/a.rs:4: a b c d");
  EXPECT_EQ(results.row_text(7), "");
  EXPECT_EQ(results.all_text(), "src/a.rs:4: a b c d\n");
}

TEST(SearchPanel, StatusLines) {
  Panel panel;
  const SearchClock::time_point t0{};
  EXPECT_EQ(panel.status(t0), "");
  panel.query = "x";
  EXPECT_EQ(panel.status(t0), "Press Enter to search");
  panel.phase = PhasePending{};
  EXPECT_EQ(panel.status(t0), "Searching…");
  panel.phase = PhaseRunning{t0};
  EXPECT_EQ(panel.status(t0 + std::chrono::milliseconds(999)),
            "Searching… 0 matches in 0 files · 999 ms");
  panel.results.add({results_file("a", {1})}, std::nullopt, true);
  cs::Summary summary;
  summary.elapsed = std::chrono::milliseconds(1500);
  panel.phase = PhaseDone{summary};
  EXPECT_EQ(panel.status(t0), "1 match in 1 file · 1.5 s");
  summary.outcome = cs::Outcome::cancelled();
  panel.phase = PhaseDone{summary};
  EXPECT_EQ(panel.status(t0), "1 match in 1 file · cancelled");
  summary.outcome = cs::Outcome::invalid_pattern("unclosed group");
  panel.phase = PhaseDone{summary};
  EXPECT_EQ(panel.status(t0), "Invalid pattern: unclosed group");
  summary.outcome = cs::Outcome::failed("No files are open.");
  panel.phase = PhaseDone{summary};
  EXPECT_EQ(panel.status(t0), "1 match in 1 file · search failed: No files are open.");
}

TEST(SearchPanel, HistoryKeepsTwentyDistinctEntries) {
  Panel panel;
  for (int i = 0; i < 21; ++i)
    panel.remember("q" + std::to_string(i));
  EXPECT_EQ(panel.history.size(), 20U);
  EXPECT_EQ(panel.history.front(), "q20");
  EXPECT_EQ(panel.history.back(), "q1");
  panel.remember("q18");
  EXPECT_EQ(panel.history.front(), "q18");
  EXPECT_EQ(std::ranges::count(panel.history, "q18"), 1);
  panel.remember("");
  EXPECT_EQ(panel.history.front(), "q18");
}

TEST(SearchGlobs, Splitting) {
  struct Case {
    std::string_view text;
    std::vector<std::string> patterns;
  };
  const Case cases[] = {
      {"*.rs, src/**", {"*.rs", "src/**"}},
      {"", {}},
      {" ,\t\n, ", {}},
      {"*.{rs, toml} x", {"*.{rs, toml}", "x"}},
      {"a}b,c", {"a}b", "c"}},
      {"my\\ file.txt,z", {"my\\ file.txt", "z"}},
      {"end\\", {"end\\"}},
      {"a\rb", {"a\rb"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(globs(c.text), c.patterns) << c.text;
}

TEST(SearchScope, Labels) {
  EXPECT_EQ(Scope::project().label(), "Project");
  EXPECT_EQ(Scope::in_directory("src").label(), "Directory: src");
  EXPECT_EQ(Scope::in_directory("").label(), "Directory: (project folder)");
  EXPECT_EQ(Scope::open_files().label(), "Open Files");
  EXPECT_EQ(Scope::current_file().label(), "Current File");
}

}  // namespace
}  // namespace vem::workbench::search
