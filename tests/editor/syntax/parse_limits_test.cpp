// Parses stay within their limits: a text whose error recovery runs away is
// stopped in time and in memory, a job can be called off, and a document
// keeps its last good highlighting until an edit asks for another try.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/log_setup.h"
#include "editor/syntax/string_text.h"
#include "editor/syntax/ts/parse_job.h"
#include "editor/syntax/ts/parse_state.h"
#include "editor/syntax/ts/syntax.h"
#include "vemi_test_paths.h"

namespace vem::editor::syntax::ts {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// Error recovery on this TSX text, left alone, runs for many minutes and
// grows past a gigabyte.
std::string slow_tsx() {
  const std::filesystem::path path =
      std::filesystem::path(VEMI_SOURCE_DIR) / "tests/editor/syntax/fixtures/limits/slow-parse.tsx";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// About 270 KB of ordinary JavaScript with an unclosed string and two
// unclosed brackets near the top, as while typing.
std::string half_typed_javascript() {
  std::string text = "const greeting = \"hello\nlet total = sum((items[\n";
  for (int i = 0; text.size() < 270000; ++i) {
    const std::string n = std::to_string(i);
    text += "function handler" + n + "(event, options) {\n  const value = options.items[" + n +
            "] || \"default " + n + "\";\n  if (value.length > " + std::to_string(i % 7) +
            ") {\n    return compute(value, [event.x, event.y], { id: " + n +
            " });\n  }\n  return null;\n}\n\n";
  }
  return text;
}

// Inserts a piece without line breaks at a byte of the first line.
TextEdit insert_in_first_line(std::string& text, std::size_t at, std::string_view piece) {
  text.insert(at, piece);
  const TextPoint point{0, at};
  return TextEdit{at, at, at + piece.size(), point, point, TextPoint{0, at + piece.size()}};
}

TextPoint end_point(const std::string& text) {
  const std::size_t last_break = text.rfind('\n');
  return {static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
          last_break == std::string::npos ? text.size() : text.size() - last_break - 1};
}

// Replaces the whole text, so that a reparse has everything to do.
TextEdit replace_all(std::string& text, std::string replacement) {
  const TextEdit edit{0,      text.size(),     replacement.size(),
                      {0, 0}, end_point(text), end_point(replacement)};
  text = std::move(replacement);
  return edit;
}

ParseJob job_for(Language language, const std::string& text, ParseLimits limits,
                 ParseCancel cancel = nullptr) {
  return ParseJob{.grammar = grammar::get(language),
                  .tree = std::nullopt,
                  .text = std::make_unique<StringText>(text),
                  .cancel = std::move(cancel),
                  .limits = limits};
}

// The first screen of a fresh parse of the text.
std::vector<Span> fresh_highlights(Language language, const std::string& text) {
  const StringText source(text);
  const auto syntax = Syntax::create(language, source);
  return syntax->highlights(source, 0, 60);
}

// Keeps the lines logged while it lives.
class LogLines {
 public:
  LogLines() {
    core::log::install({*core::log::Filter::parse_strict("trace"), false,
                        [shared = shared_](std::string_view line) {
                          std::lock_guard lock(shared->mutex);
                          shared->lines.emplace_back(line);
                        }});
  }
  ~LogLines() {
    core::log::install({*core::log::Filter::parse_strict("off"), false, [](std::string_view) {}});
  }
  bool contains(std::string_view piece) const {
    std::lock_guard lock(shared_->mutex);
    for (const std::string& line : shared_->lines) {
      if (line.find(piece) != std::string::npos) return true;
    }
    return false;
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<std::string> lines;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

TEST(ParseLimits, RunawayRecoveryStopsAtTheTimeLimit) {
  const std::string text = slow_tsx();
  ASSERT_GT(text.size(), 7000u);
  const ParseOutcome outcome =
      ParseJob::execute(job_for(Language::Tsx, text, {milliseconds(200), std::size_t{1} << 30}));
  EXPECT_FALSE(outcome.tree);
  EXPECT_EQ(outcome.stop, ParseStop::TimeLimit);

  // Opening such a text on the UI thread leaves it without a tree for now.
  const auto syntax =
      Syntax::create(Language::Tsx, StringText(text), {milliseconds(20), std::size_t{1} << 30});
  ASSERT_TRUE(syntax);
  EXPECT_FALSE(syntax->tree());
  EXPECT_TRUE(syntax->highlights(StringText(text), 0, 10).empty());
}

TEST(ParseLimits, RunawayRecoveryStopsAtTheMemoryLimit) {
  // The recovery grows by megabytes a second while it makes no headway.
  const ParseOutcome outcome =
      ParseJob::execute(job_for(Language::Tsx, slow_tsx(), {seconds(60), std::size_t{1} << 20}));
  EXPECT_FALSE(outcome.tree);
  EXPECT_EQ(outcome.stop, ParseStop::MemoryLimit);
}

TEST(ParseLimits, HealthyParsesFitTheLimitsSizedByTheirText) {
  const std::string text = half_typed_javascript();
  const ParseOutcome outcome =
      ParseJob::execute(job_for(Language::JavaScript, text, ParseLimits::background(text.size())));
  EXPECT_TRUE(outcome.tree);
  EXPECT_EQ(outcome.stop, ParseStop::None);
}

TEST(ParseLimits, ALargeHalfTypedFileStopsAtTheTimeLimit) {
  const ParseOutcome outcome = ParseJob::execute(job_for(
      Language::JavaScript, half_typed_javascript(), {nanoseconds(1), std::size_t{1} << 30}));
  EXPECT_FALSE(outcome.tree);
  EXPECT_EQ(outcome.stop, ParseStop::TimeLimit);
}

TEST(ParseLimits, AJobCanBeCalledOffBeforeAndWhileItRuns) {
  const ParseCancel before = std::make_shared<std::atomic<bool>>(true);
  EXPECT_EQ(ParseJob::execute(job_for(Language::Tsx, slow_tsx(), {}, before)).stop,
            ParseStop::Cancelled);

  // Left alone this job would run for its whole minute.
  const ParseCancel cancel = std::make_shared<std::atomic<bool>>(false);
  ParseResult result;
  std::thread worker([&] {
    result = run_parse(
        {7, job_for(Language::Tsx, slow_tsx(), {seconds(60), std::size_t{1} << 30}, cancel)});
  });
  cancel->store(true);
  worker.join();
  EXPECT_EQ(result.ticket, 7u);
  EXPECT_FALSE(result.tree);
  EXPECT_EQ(result.stop, ParseStop::Cancelled);
}

TEST(ParseLimits, AStoppedReparseOnTheUiThreadKeepsTheTreeAndParsesAgainFromScratch) {
  const std::string text = half_typed_javascript().substr(0, 100000);
  auto syntax = Syntax::create(Language::JavaScript, StringText(text));
  ASSERT_TRUE(syntax && syntax->tree());
  const TSTree* before = syntax->tree()->get();

  std::string current = text;
  const std::vector<TextEdit> edits{replace_all(current, "// header\n" + text)};
  EXPECT_EQ(syntax->update(edits, StringText(current), {nanoseconds(1), std::size_t{1} << 30}),
            ParseStop::TimeLimit);
  ASSERT_TRUE(syntax->tree());
  EXPECT_EQ(syntax->tree()->get(), before);

  // The parser does not resume the stopped parse: the next one is whole.
  const std::string again = "// other\n" + text;
  EXPECT_EQ(syntax->update(std::vector<TextEdit>{replace_all(current, again)}, StringText(again)),
            ParseStop::None);
  EXPECT_EQ(syntax->highlights(StringText(again), 0, 60),
            fresh_highlights(Language::JavaScript, again));
}

TEST(ParseState, AParseOverTheUiBudgetMovesToTheWorker) {
  // A text small enough to be reparsed in place, whose first parse was cut
  // short: the state has no tree and goes to the worker.
  std::string text = half_typed_javascript().substr(0, 100000);
  ParseState state(Syntax::create(Language::JavaScript, StringText(text),
                                  {nanoseconds(1), std::size_t{1} << 30}));
  ASSERT_TRUE(state.syntax());
  EXPECT_FALSE(state.syntax()->tree());
  EXPECT_TRUE(state.needs_parse());
  auto request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  ASSERT_TRUE(state.syntax()->tree());

  // An in-place reparse that runs out of its budget hands over too.
  state.set_limits({nanoseconds(1), std::size_t{1} << 30}, ParseLimits{});
  const std::string before = text;
  text = "/* " + text;
  const TextEdit edit{0, 0, 3, {0, 0}, {0, 0}, {0, 3}};
  state.apply_edits(std::vector<TextEdit>{edit}, StringText(text));
  EXPECT_TRUE(state.needs_parse());
  request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  EXPECT_FALSE(state.needs_parse());
  const StringText source(text);
  EXPECT_EQ(state.syntax()->highlights(source, 0, 60),
            fresh_highlights(Language::JavaScript, text));
}

TEST(ParseState, ALimitKeepsTheLastHighlightingUntilTheNextEdit) {
  const LogLines log;
  std::string text = half_typed_javascript();
  ParseState state(Syntax::create(Language::JavaScript, StringText(text)));
  ASSERT_TRUE(state.syntax() && state.syntax()->tree());
  const std::vector<Span> good = state.syntax()->highlights(StringText(text), 0, 60);
  ASSERT_FALSE(good.empty());

  state.set_limits(ParseLimits::interactive(text.size()), {nanoseconds(1), std::size_t{1} << 30});
  state.apply_edits(std::vector<TextEdit>{replace_all(text, "// header\n" + text)},
                    StringText(text));
  ASSERT_TRUE(state.needs_parse());
  auto request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  EXPECT_EQ(state.last_stop(), ParseStop::TimeLimit);
  EXPECT_TRUE(log.contains("syntax parse stopped at its limit"));
  EXPECT_TRUE(log.contains("time limit"));
  // No retry until the text changes again; the old tree, moved through the
  // edit, still colours the screen.
  EXPECT_FALSE(state.needs_parse());
  EXPECT_FALSE(state.start_parse(std::make_unique<StringText>(text)));
  ASSERT_TRUE(state.syntax()->tree());
  EXPECT_FALSE(state.syntax()->highlights(StringText(text), 0, 60).empty());

  state.set_limits(ParseLimits::interactive(text.size()), ParseLimits::background(text.size()));
  state.apply_edits(std::vector<TextEdit>{insert_in_first_line(text, 3, "y")}, StringText(text));
  request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  EXPECT_EQ(state.last_stop(), ParseStop::None);
  const StringText source(text);
  EXPECT_EQ(state.syntax()->highlights(source, 0, 60),
            fresh_highlights(Language::JavaScript, text));
}

TEST(ParseState, ANewerEditCallsOffTheJobOut) {
  std::string text = half_typed_javascript();
  ParseState state(Syntax::create(Language::JavaScript, StringText(text)));
  state.apply_edits(std::vector<TextEdit>{insert_in_first_line(text, 20, "x")}, StringText(text));
  auto request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request && request->job.cancel);
  EXPECT_FALSE(*request->job.cancel);

  state.apply_edits(std::vector<TextEdit>{insert_in_first_line(text, 21, "y")}, StringText(text));
  EXPECT_TRUE(*request->job.cancel);
  ParseResult result = run_parse(std::move(*request));
  EXPECT_EQ(result.stop, ParseStop::Cancelled);
  EXPECT_TRUE(state.finish_parse(std::move(result)));
  // The called-off job is followed by one for the text as it is now.
  EXPECT_TRUE(state.needs_parse());
  request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  const StringText source(text);
  EXPECT_EQ(state.syntax()->highlights(source, 0, 60),
            fresh_highlights(Language::JavaScript, text));
}

TEST(ParseState, AParseFromScratchOutlivesNewerEdits) {
  std::string text = half_typed_javascript();
  ParseState state(Syntax::create(Language::JavaScript, StringText(text),
                                  {nanoseconds(1), std::size_t{1} << 30}));
  auto request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request && !request->job.tree);
  state.apply_edits(std::vector<TextEdit>{insert_in_first_line(text, 20, "x")}, StringText(text));
  EXPECT_FALSE(*request->job.cancel);
}

TEST(ParseState, ClosingCallsOffTheJobOut) {
  std::string text = half_typed_javascript();
  ParseCancel first;
  ParseCancel second;
  {
    ParseState state(Syntax::create(Language::JavaScript, StringText(text)));
    state.apply_edits(std::vector<TextEdit>{insert_in_first_line(text, 20, "x")}, StringText(text));
    auto request = state.start_parse(std::make_unique<StringText>(text));
    ASSERT_TRUE(request);
    first = request->job.cancel;
    state.cancel();
    EXPECT_TRUE(*first);
    EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
    // Called off for good: nothing more is asked for.
    EXPECT_FALSE(state.needs_parse());

    state.apply_edits(std::vector<TextEdit>{insert_in_first_line(text, 20, "y")}, StringText(text));
    request = state.start_parse(std::make_unique<StringText>(text));
    ASSERT_TRUE(request);
    second = request->job.cancel;
    EXPECT_FALSE(*second);
  }
  EXPECT_TRUE(*second);
}

}  // namespace
}  // namespace vem::editor::syntax::ts
