// Search runs with the built-in engine: the result cap, the files the
// window searches itself, include and exclude globs, problems, batches,
// stopping, and threads that cannot start.

#include "core/search/engine.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/engine_fixture.h"
#include "core/search/search_fixture.h"
#include "core/support/refusing_starter.h"

namespace vem::core::search {
namespace {

using fixtures::find;
using fixtures::SearchRun;
using fixtures::TempTree;

std::set<std::string> paths(const SearchRun& run) {
  std::set<std::string> out;
  for (const FileMatches& file : run.files())
    out.insert(file.path);
  return out;
}

// Files named f0.txt ... with `lines` matching lines each.
void many_files(const TempTree& tree, int count, int lines, std::string_view folder = "") {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "needle\n";
  for (int i = 0; i < count; ++i)
    tree.write(std::string(folder) + "f" + std::to_string(i) + ".txt", text);
}

TEST(Engine, ResultCap) {
  TempTree tree;
  many_files(tree, 3, 2);
  SearchOptions options = find("needle");
  options.max_results = 6;
  SearchRun exact = fixtures::search(tree.root(), options);
  EXPECT_EQ(exact.summary.outcome, Outcome::finished());
  EXPECT_EQ(exact.line_count(), 6u);

  options.max_results = 5;
  SearchRun cut = fixtures::search(tree.root(), options);
  EXPECT_EQ(cut.summary.outcome, Outcome::limit_reached());
  EXPECT_EQ(cut.line_count(), 5u);
  // The file the cap cut keeps its first lines.
  const auto files = cut.files();
  EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                          [](const FileMatches& f) { return f.lines.size() == 1; }));
  EXPECT_EQ(files.size(), 3u);

  std::string big;
  for (int i = 0; i < 150; ++i)
    big += "needle\n";
  tree.write("big.txt", big);
  options.paths = {"big.txt"};
  options.max_results = 100;
  SearchRun capped = fixtures::search(tree.root(), options);
  EXPECT_EQ(capped.summary.outcome, Outcome::limit_reached());
  ASSERT_EQ(capped.files().size(), 1u);
  EXPECT_EQ(capped.files()[0].lines.size(), 100u);
  EXPECT_EQ(capped.files()[0].lines.back().line, 100u);

  options.max_results = 0;  // counts as 1
  EXPECT_EQ(fixtures::search(tree.root(), options).line_count(), 1u);
}

TEST(Engine, FilesTheWindowSearchesItselfAreNotReported) {
  TempTree tree;
  many_files(tree, 2, 1);
  SearchOptions options = find("needle");
  options.open_buffers = {"f0.txt"};
  options.max_results = 1;
  const SearchRun run = fixtures::search(tree.root(), options);
  EXPECT_EQ(paths(run), (std::set<std::string>{"f1.txt"}));
  // The skipped file did not count against the cap.
  EXPECT_EQ(run.summary.outcome, Outcome::finished());
}

TEST(Engine, IncludeAndExcludeGlobs) {
  TempTree tree;
  tree.make({"src/a.rs", "src/b.txt", "lib/c.rs", "src/gen/d.rs", "src/x.min.rs"});
  for (const char* path : {"src/a.rs", "src/b.txt", "lib/c.rs", "src/gen/d.rs", "src/x.min.rs"})
    tree.write(path, "needle\n");
  struct Case {
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    std::vector<std::string> workspace;
    std::set<std::string> found;
  };
  const std::vector<Case> cases = {
      {{"*.rs"}, {}, {}, {"src/a.rs", "lib/c.rs", "src/gen/d.rs", "src/x.min.rs"}},
      {{"src"}, {}, {}, {}},
      {{"src/**"}, {}, {}, {"src/a.rs", "src/b.txt", "src/gen/d.rs", "src/x.min.rs"}},
      {{"*.rs", "!*.min.rs"}, {}, {}, {"src/a.rs", "lib/c.rs", "src/gen/d.rs"}},
      {{" ", ""}, {"gen", " *.txt "}, {}, {"src/a.rs", "lib/c.rs", "src/x.min.rs"}},
      {{}, {}, {"/src"}, {"lib/c.rs"}},
  };
  for (const Case& c : cases) {
    SearchOptions options = find("needle");
    options.include = c.include;
    options.exclude = c.exclude;
    EXPECT_EQ(paths(fixtures::search(tree.root(), options, c.workspace)), c.found)
        << ::testing::PrintToString(c.include) << ::testing::PrintToString(c.exclude);
  }
}

TEST(Engine, InvalidPatterns) {
  TempTree tree;
  tree.write("a.txt", "needle\n");
  SearchOptions options = find("needle");
  options.include = {"[abc"};
  SearchRun include = fixtures::search(tree.root(), options);
  EXPECT_EQ(include.summary.outcome.kind, Outcome::Kind::InvalidPattern);
  EXPECT_TRUE(include.summary.outcome.message.starts_with("invalid glob [abc: "))
      << include.summary.outcome.message;
  EXPECT_TRUE(include.batches.empty());

  options.include.clear();
  SearchRun exclude = fixtures::search(tree.root(), options, {"ok", " [abc "});
  EXPECT_EQ(exclude.summary.outcome.kind, Outcome::Kind::InvalidPattern);
  EXPECT_TRUE(exclude.summary.outcome.message.starts_with("invalid glob ![abc: "))
      << exclude.summary.outcome.message;

  options.regex = true;
  options.pattern = "(";
  EXPECT_EQ(fixtures::search(tree.root(), options).summary.outcome,
            Outcome::invalid_pattern("missing ): ("));
  options.pattern = "";
  EXPECT_EQ(fixtures::search(tree.root(), options).summary.outcome,
            Outcome::invalid_pattern("The search text is empty."));
}

TEST(Engine, Problems) {
  TempTree tree;
  tree.write("a.txt", "needle\n");
  SearchOptions options = find("needle");
  options.paths = {"a.txt"};
  for (int i = 0; i < 30; ++i)
    options.paths.push_back("missing" + std::to_string(i));
  const SearchRun run = fixtures::search(tree.root(), options);
  EXPECT_EQ(run.summary.outcome, Outcome::finished());
  EXPECT_EQ(paths(run), (std::set<std::string>{"a.txt"}));
  // Each missing path: "not found", then the walker's own complaint.
  EXPECT_EQ(run.summary.problem_count, 60u);
  ASSERT_EQ(run.summary.problems.size(), 50u);
  EXPECT_EQ(run.summary.problems[0], "missing0: not found");
  EXPECT_EQ(std::count_if(run.summary.problems.begin(), run.summary.problems.end(),
                          [](const std::string& p) { return p.ends_with("(os error 2)"); }),
            20);
}

TEST(Engine, WhatIsSearched) {
  TempTree tree;
  tree.write("binary.txt", std::string("needle\0needle\n", 14));
  tree.write("exact.txt", std::string(90, 'x') + "needle" + std::string(4, '\n'));
  tree.write("over.txt", std::string(91, 'x') + "needle" + std::string(4, '\n'));
  tree.write("bom.txt", "\xEF\xBB\xBFneedle\nneedle\n");
  tree.write("n\xE9.txt", "needle\n");
  tree.write("latin1.txt", "caf\xE9 needle\n");
  tree.write("crlf.txt", "one\r\nneedle\r\n");
  tree.symlink("exact.txt", "link.txt");
  SearchOptions options = find("needle");
  options.max_file_bytes = 100;
  const SearchRun run = fixtures::search(tree.root(), options);
  std::map<std::string, FileMatches> by_path;
  for (const FileMatches& file : run.files())
    by_path[file.path] = file;
  EXPECT_EQ(by_path.size(), 5u) << ::testing::PrintToString(paths(run));
  EXPECT_TRUE(by_path.contains("exact.txt"));
  EXPECT_FALSE(by_path.contains("over.txt"));
  EXPECT_FALSE(by_path.contains("binary.txt"));
  EXPECT_FALSE(by_path.contains("link.txt"));
  ASSERT_TRUE(by_path.contains("bom.txt"));
  EXPECT_EQ(by_path["bom.txt"].lines[0].line, 1u);
  EXPECT_EQ(by_path["bom.txt"].lines[1].line, 2u);
  EXPECT_EQ(by_path["bom.txt"].lines[0].ranges, (std::vector<MatchRange>{{0, 6}}));
  ASSERT_TRUE(by_path.contains("n\xEF\xBF\xBD.txt"));
  EXPECT_FALSE(by_path["n\xEF\xBF\xBD.txt"].path_exact);
  EXPECT_EQ(run.summary.inexact_paths, 1u);
  EXPECT_FALSE(by_path["latin1.txt"].text_exact);
  EXPECT_EQ(by_path["crlf.txt"].lines[0].text, "needle");
  EXPECT_EQ(by_path["crlf.txt"].lines[0].line, 2u);

  // A link given as the scope is searched.
  options.paths = {"link.txt"};
  EXPECT_EQ(paths(fixtures::search(tree.root(), options)), (std::set<std::string>{"link.txt"}));
}

TEST(Engine, BatchesWaitForTheWindow) {
  TempTree tree;
  many_files(tree, 40, 1);
  // Two batches are already waiting unhandled: everything comes in one
  // batch with the end.
  const SearchRun run = fixtures::search(tree.root(), find("needle"), {}, 2);
  ASSERT_EQ(run.batches.size(), 1u);
  EXPECT_EQ(run.batches[0].size(), 40u);
  EXPECT_EQ(run.done_events, 1);

  const SearchRun none = fixtures::search(tree.root(), find("absent"));
  EXPECT_TRUE(none.batches.empty());
  EXPECT_EQ(none.summary.outcome, Outcome::finished());
}

TEST(Engine, StoppingMidRun) {
  TempTree tree;
  for (int d = 0; d < 20; ++d)
    many_files(tree, 50, 3, "d" + std::to_string(d) + "/");
  fixtures::Receiver receiver;
  std::atomic<bool> stop_now = false;
  auto pending = std::make_shared<std::atomic<std::uint64_t>>(0);
  std::mutex mutex;
  std::condition_variable first;
  bool got_first = false;
  auto inner = receiver.callback();
  auto handle =
      engine::start(tree.root(), find("needle"), {}, std::nullopt, pending, [&](SearchEvent event) {
        {
          std::lock_guard lock(mutex);
          got_first = true;
        }
        first.notify_all();
        // Keep the producer busy filling the channel until the stop lands.
        if (std::holds_alternative<SearchEvent::Files>(event.value) && !stop_now) {
          std::unique_lock lock(mutex);
          first.wait(lock, [&] { return stop_now.load(); });
        }
        inner(std::move(event));
      });
  {
    std::unique_lock lock(mutex);
    first.wait(lock, [&] { return got_first; });
  }
  handle.stop();
  {
    std::lock_guard lock(mutex);
    stop_now = true;
  }
  first.notify_all();
  const SearchRun run = receiver.wait();
  EXPECT_EQ(run.summary.outcome, Outcome::cancelled());
  EXPECT_LT(run.line_count(), 20u * 50u * 3u);
}

TEST(Engine, ThreadsThatCannotStart) {
  TempTree tree;
  tree.write("a.txt", "needle\n");

  const auto refusing = [](std::string name, int count) {
    return vem::test::RefusingStarter().refuse(std::move(name), count).starter();
  };
  const SearchRun no_producer =
      fixtures::search(tree.root(), find("needle"), {}, 0, std::nullopt, refusing("search-run", 1));
  EXPECT_EQ(no_producer.summary.outcome, Outcome::failed("The search stopped unexpectedly."));
  EXPECT_EQ(no_producer.done_events, 1);

  const SearchRun no_collector = fixtures::search(tree.root(), find("needle"), {}, 0, std::nullopt,
                                                  refusing("search-batch", 1));
  EXPECT_EQ(no_collector.summary.outcome.kind, Outcome::Kind::Failed);
  EXPECT_TRUE(no_collector.summary.outcome.message.starts_with("The search could not start: "))
      << no_collector.summary.outcome.message;
  EXPECT_TRUE(no_collector.batches.empty());

  // Walker threads the system refuses leave the walk to the producer.
  const SearchRun no_walkers = fixtures::search(tree.root(), find("needle"), {}, 0, std::nullopt,
                                                refusing("search-walk", 64));
  EXPECT_EQ(paths(no_walkers), (std::set<std::string>{"a.txt"}));
}

}  // namespace
}  // namespace vem::core::search
