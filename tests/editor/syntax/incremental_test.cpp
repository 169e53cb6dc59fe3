// Following edits: in-place reparses, and full reparses on a worker thread
// whose trees get the later edits replayed.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "editor/support/syntax_samples.h"
#include "editor/syntax/string_text.h"
#include "editor/syntax/ts/parse_state.h"
#include "editor/syntax/ts/syntax.h"

namespace vem::editor::syntax::ts {
namespace {

TextPoint point_at(const std::string& text, std::size_t byte) {
  TextPoint point;
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++point.line;
      point.column = 0;
    } else {
      ++point.column;
    }
  }
  return point;
}

// Replaces bytes [start, start + removed) of text and describes the change.
TextEdit replace(std::string& text, std::size_t start, std::size_t removed,
                 const std::string& inserted) {
  TextEdit edit;
  edit.start_byte = start;
  edit.old_end_byte = start + removed;
  edit.new_end_byte = start + inserted.size();
  edit.start_point = point_at(text, start);
  edit.old_end_point = point_at(text, start + removed);
  text = text.substr(0, start) + inserted + text.substr(start + removed);
  edit.new_end_point = point_at(text, start + inserted.size());
  return edit;
}

std::size_t line_start(const std::string& text, std::size_t line) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < line; ++i)
    at = text.find('\n', at) + 1;
  return at;
}

// One of a few edits of every kind, at line starts and inside a token.
constexpr int kEditRounds = 5;
TextEdit edit_step(std::string& text, int step) {
  const std::string first = text.substr(0, line_start(text, 1));
  switch (step) {
    case 0:
      return replace(text, line_start(text, 2), 0, first);
    case 1:
      return replace(text, line_start(text, 1), line_start(text, 2) - line_start(text, 1), "");
    case 2:
      return replace(text, line_start(text, 1) + 1, 0, "x");
    case 3:
      return replace(text, text.size(), 0, "\n" + first);
    default:
      return replace(text, 0, 1, "");
  }
}

std::vector<TextEdit> edit_sample(std::string& text) {
  std::vector<TextEdit> edits;
  for (int step = 0; step < kEditRounds; ++step)
    edits.push_back(edit_step(text, step));
  return edits;
}

std::vector<Span> fresh_highlights(Language language, const std::string& text) {
  const StringText source(text);
  auto syntax = Syntax::create(language, source);
  return syntax ? syntax->highlights(source, 0, source.len_lines()) : std::vector<Span>{};
}

TEST(Incremental, UpdateAfterEditsEqualsAFreshParse) {
  for (const Language language : kLanguages) {
    std::string text = fixtures::sample_text(language);
    auto syntax = Syntax::create(language, StringText(text));
    ASSERT_TRUE(syntax);
    // One edit at a time, and then several at once.
    for (int step = 0; step < kEditRounds; ++step) {
      const TextEdit edit = edit_step(text, step);
      syntax->update(std::vector<TextEdit>{edit}, StringText(text));
    }
    const std::vector<TextEdit> together = edit_sample(text);
    syntax->update(together, StringText(text));
    const StringText source(text);
    EXPECT_EQ(syntax->highlights(source, 0, source.len_lines()), fresh_highlights(language, text))
        << Language::display_name(language);
  }
}

TEST(Incremental, UpdateWithoutEditsDoesNotReparse) {
  const std::string text = "fn main() {}\n";
  auto syntax = Syntax::create(Language::Rust, StringText(text));
  ASSERT_TRUE(syntax && syntax->tree());
  const TSTree* before = syntax->tree()->get();
  // A text that does not match the tree would show in a reparse.
  syntax->update({}, StringText("// changed\n"));
  EXPECT_EQ(syntax->tree()->get(), before);
}

std::string large_text(Language language) {
  const std::string sample = fixtures::sample_text(language);
  std::string text;
  while (text.size() <= ParseState::kInPlaceLimit)
    text += sample;
  return text;
}

TEST(ParseState, SmallTextsAreReparsedInPlace) {
  std::string text = fixtures::sample_text(Language::Python);
  ParseState state(Syntax::create(Language::Python, StringText(text)));
  // The size decides where the reparse runs; the frame's time budget would
  // send it to the worker on a loaded machine, so it is lifted here.
  state.set_limits(ParseLimits{}, ParseLimits{});
  const std::vector<TextEdit> edits = edit_sample(text);
  const StringText source(text);
  state.apply_edits(edits, source);
  EXPECT_FALSE(state.needs_parse());
  EXPECT_FALSE(state.start_parse(std::make_unique<StringText>(text)));
  EXPECT_EQ(state.syntax()->highlights(source, 0, source.len_lines()),
            fresh_highlights(Language::Python, text));
}

TEST(ParseState, LargeTextsAreReparsedOnAWorkerWithLaterEditsReplayed) {
  const Language language = Language::JavaScript;
  std::string text = large_text(language);
  ParseState state(Syntax::create(language, StringText(text)));
  ASSERT_TRUE(state.syntax());

  state.apply_edits(edit_sample(text), StringText(text));
  EXPECT_TRUE(state.needs_parse());
  auto request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.parse_out());
  EXPECT_FALSE(state.needs_parse());
  EXPECT_FALSE(state.start_parse(std::make_unique<StringText>(text)));

  // The worker's tree comes back after the document changed again (an edit
  // made while the job still runs calls it off instead).
  ParseResult result;
  std::thread worker([&] { result = run_parse(std::move(*request)); });
  worker.join();
  ASSERT_TRUE(result.tree);
  const std::vector<TextEdit> later = edit_sample(text);
  state.apply_edits(later, StringText(text));

  EXPECT_TRUE(state.finish_parse(std::move(result)));
  EXPECT_FALSE(state.parse_out());
  // The edits made meanwhile ask for one more parse.
  EXPECT_TRUE(state.needs_parse());
  request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  EXPECT_FALSE(state.needs_parse());

  const StringText source(text);
  EXPECT_EQ(state.syntax()->highlights(source, 0, source.len_lines()),
            fresh_highlights(language, text));
}

TEST(ParseState, TreesForAnotherJobAreDropped) {
  const Language language = Language::Go;
  std::string text = large_text(language);
  ParseState old_state(Syntax::create(language, StringText(text)));
  old_state.apply_edits(edit_sample(text), StringText(text));
  auto old_request = old_state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(old_request);

  // The document's syntax is rebuilt while the job is out (as when its
  // language changes), and the new state sends a job of its own.
  ParseState state(Syntax::create(language, StringText(text)));
  const TSTree* tree = state.syntax()->tree()->get();
  EXPECT_FALSE(state.finish_parse(run_parse(std::move(*old_request))));
  EXPECT_EQ(state.syntax()->tree()->get(), tree);

  state.apply_edits(edit_sample(text), StringText(text));
  auto request = state.start_parse(std::make_unique<StringText>(text));
  ASSERT_TRUE(request);
  auto again = old_state.start_parse(std::make_unique<StringText>(text));
  EXPECT_FALSE(again);  // the old state still waits for its own job
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  // An answer that comes twice, or with no job out, is not taken.
  EXPECT_FALSE(state.finish_parse(ParseResult{request->ticket, std::nullopt}));
}

TEST(ParseState, PlainTextHasNothingToParse) {
  ParseState state(std::nullopt);
  std::string text = "plain\n";
  state.apply_edits(std::vector<TextEdit>{replace(text, 0, 0, "x")}, StringText(text));
  EXPECT_FALSE(state.needs_parse());
  EXPECT_FALSE(state.start_parse(std::make_unique<StringText>(text)));
}

}  // namespace
}  // namespace vem::editor::syntax::ts
