// The lines on screen kept between edits give the same spans as querying
// the whole screen again, through typing, line breaks, deletions, pastes,
// undo and scrolling, for every language.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/support/syntax_samples.h"
#include "editor/syntax/rope_source.h"
#include "editor/syntax/ts/parse_state.h"
#include "editor/syntax/ts/syntax.h"

namespace vem::editor::syntax::ts {
namespace {

struct Step {
  const char* name;
  std::size_t line;    // where the cursor goes, as a line
  std::size_t column;  // and a char column, clamped to the line
  void (*act)(document::Document&);
};

const Step kSteps[] = {
    {"letter", 3, 4, [](document::Document& d) { d.type_text("x"); }},
    {"space", 3, 2, [](document::Document& d) { d.type_text(" "); }},
    {"enter", 4, 100, [](document::Document& d) { d.insert_newline(); }},
    {"quote", 6, 100, [](document::Document& d) { d.type_text("\""); }},
    {"bracket", 7, 100, [](document::Document& d) { d.type_text("("); }},
    {"lone quote", 2, 0, [](document::Document& d) { d.insert("\""); }},
    {"backspace", 9, 3, [](document::Document& d) { d.delete_backward(); }},
    {"join lines", 10, 0, [](document::Document& d) { d.delete_backward(); }},
    {"paste", 5, 1, [](document::Document& d) { d.paste("/* a\nb */\n# c\n"); }},
    {"undo", 0, 0, [](document::Document& d) { d.undo(); }},
    {"undo again", 0, 0, [](document::Document& d) { d.undo(); }},
    {"comment out", 1, 0, [](document::Document& d) { d.insert("<!-- /* "); }},
};

TEST(HighlightCache, KeptLinesGiveTheSpansOfAFreshQuery) {
  for (const Language language : kLanguages) {
    SCOPED_TRACE(std::string(Language::display_name(language)));
    const std::string sample = fixtures::sample_text(language);
    document::Document doc = document::Document::from_disk(sample + "\n" + sample + "\n" + sample);
    ParseState state(Syntax::create(language, RopeSource(doc.text)));
    ASSERT_TRUE(state.syntax());

    std::size_t first = 1;
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.name);
      const std::size_t line = std::min(step.line, doc.len_lines() - 1);
      doc.set_cursor(doc.pos_at(line, std::min(step.column, doc.line_text(line).size())), false);
      step.act(doc);
      const RopeSource text(doc.text);
      state.apply_edits(doc.text_edits, text);
      doc.text_edits.clear();
      if (auto request = state.start_parse(std::make_unique<RopeSource>(doc.text)))
        state.finish_parse(run_parse(std::move(*request)));

      EXPECT_EQ(state.highlights(text, first, first + 12),
                state.syntax()->highlights(text, first, first + 12));
      // Scrolling keeps what the two screens share.
      first = (first + 3) % 8;
      EXPECT_EQ(state.highlights(text, first, first + 12),
                state.syntax()->highlights(text, first, first + 12));
    }
  }
}

TEST(HighlightCache, FollowsTheTreeAWorkerBringsBack) {
  const Language language = Language::JavaScript;
  const std::string sample = fixtures::sample_text(language);
  std::string text;
  while (text.size() <= ParseState::kInPlaceLimit)
    text += sample;
  document::Document doc = document::Document::from_disk(text);
  ParseState state(Syntax::create(language, RopeSource(doc.text)));
  const std::size_t first = doc.len_lines() / 2;
  const std::vector<Span> before = state.highlights(RopeSource(doc.text), first, first + 30);
  ASSERT_FALSE(before.empty());

  // A quote opened above the screen recolours it once the tree is back.
  doc.set_cursor(doc.pos_at(first - 5, 0), false);
  doc.insert("`");
  const RopeSource edited(doc.text);
  state.apply_edits(doc.text_edits, edited);
  doc.text_edits.clear();
  const std::vector<Span> stale = state.highlights(edited, first, first + 30);
  EXPECT_EQ(stale, state.syntax()->highlights(edited, first, first + 30));
  auto request = state.start_parse(std::make_unique<RopeSource>(doc.text));
  ASSERT_TRUE(request);
  EXPECT_TRUE(state.finish_parse(run_parse(std::move(*request))));
  const std::vector<Span> after = state.highlights(edited, first, first + 30);
  EXPECT_EQ(after, state.syntax()->highlights(edited, first, first + 30));
  EXPECT_NE(after, stale);
}

// Random single-char edits anywhere in the file, the screen in place: only
// its lines are compared for changes after each reparse, and they must still
// give what a fresh query of the screen gives.
TEST(HighlightCache, RandomEditsKeepTheColoursOfAFullQuery) {
  constexpr std::string_view kTyped = "x (\"'{}<>/*#-\n\t;=`";
  for (const Language language : kLanguages) {
    SCOPED_TRACE(std::string(Language::display_name(language)));
    const std::string sample = fixtures::sample_text(language);
    document::Document doc = document::Document::from_disk(sample + "\n" + sample + "\n" + sample);
    ParseState state(Syntax::create(language, RopeSource(doc.text)));
    ASSERT_TRUE(state.syntax());
    std::mt19937 random(7);
    const std::size_t first = doc.len_lines() / 3;
    state.highlights(RopeSource(doc.text), first, first + 20);
    for (int edit = 0; edit < 60; ++edit) {
      SCOPED_TRACE(edit);
      // Mostly on screen, sometimes above or below it.
      const std::size_t line = random() % 4 == 0
                                   ? random() % doc.len_lines()
                                   : std::min(first + random() % 20, doc.len_lines() - 1);
      doc.set_cursor(doc.pos_at(line, random() % (doc.line_text(line).size() + 1)), false);
      if (random() % 3 == 0) {
        doc.delete_backward();
      } else {
        doc.insert(std::string(1, kTyped[random() % kTyped.size()]));
      }
      const RopeSource text(doc.text);
      state.apply_edits(doc.text_edits, text);
      doc.text_edits.clear();
      ASSERT_EQ(state.highlights(text, first, first + 20),
                state.syntax()->highlights(text, first, first + 20));
    }
  }
}

// A screen that holds more text than is worth scanning in one pass (a
// minified file) finds its line starts line by line, with the same spans.
TEST(HighlightCache, ScreensOfVeryLongLinesGiveTheSpansOfAFreshQuery) {
  std::string long_line = "var items = [";
  while (long_line.size() < 100000)
    long_line += "1, 'twö', /* thrée */ four(5), ";
  long_line += "];";
  document::Document doc = document::Document::from_disk("// before\n" + long_line +
                                                         "\nconst after = \"end\";\n" + long_line);
  ParseState state(Syntax::create(Language::JavaScript, RopeSource(doc.text)));
  ASSERT_TRUE(state.syntax());
  state.highlights(RopeSource(doc.text), 0, 4);
  for (const std::size_t column : {std::size_t{20}, std::size_t{50000}}) {
    SCOPED_TRACE(column);
    doc.set_cursor(doc.pos_at(1, column), false);
    doc.insert("'");
    const RopeSource text(doc.text);
    state.apply_edits(doc.text_edits, text);
    doc.text_edits.clear();
    ASSERT_EQ(state.highlights(text, 0, 4), state.syntax()->highlights(text, 0, 4));
  }
}

TEST(HighlightCache, PlainTextHasNoSpans) {
  ParseState state(std::nullopt);
  EXPECT_TRUE(state.highlights(RopeSource(text::Rope("plain\n")), 0, 10).empty());
}

}  // namespace
}  // namespace vem::editor::syntax::ts
