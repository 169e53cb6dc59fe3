#include "workbench/find/find.h"

#include <gtest/gtest.h>

#include "workbench/documents/doc_fixture.h"
#include "workbench/find/goto_line.h"

namespace vem::workbench::find {
namespace {

using documents::testing::open_text;
using documents::testing::put_cursor;
using editor::selection::Range;
using editor::selection::Selection;

void select(OpenDocument& document, std::size_t start, std::size_t end) {
  document.doc.set_selection(Selection({Range::span(start, end)}, 0));
}

std::pair<std::size_t, std::size_t> selected(const OpenDocument& document) {
  const Range& primary = document.doc.selection.primary();
  return {primary.start(), primary.end()};
}

TEST(Find, StatusCountsAndNamesTheCurrentMatch) {
  OpenDocument document = open_text("a.txt", "cat cat dog cat\n");
  Find find;
  EXPECT_EQ(find.status(document), "");
  find.query = "cat";
  find.refresh(document);
  EXPECT_EQ(find.status(document), "3 results");
  select(document, 4, 7);
  EXPECT_EQ(find.status(document), "2/3");
  find.query = "cow";
  find.refresh(document);
  EXPECT_EQ(find.status(document), "No results");
  find.regex = true;
  find.query = "(";
  find.refresh(document);
  ASSERT_TRUE(find.error);
  EXPECT_EQ(find.status(document), *find.error);
}

TEST(Find, GoingWrapsAroundBothWays) {
  OpenDocument document = open_text("a.txt", "ab ab ab");
  Find find;
  find.query = "ab";
  put_cursor(document, 4);
  ASSERT_TRUE(find.go(document, true));
  EXPECT_EQ(selected(document), (std::pair<std::size_t, std::size_t>(6, 8)));
  EXPECT_TRUE(document.reveal);
  find.go(document, true);  // from the last match to the first
  EXPECT_EQ(selected(document), (std::pair<std::size_t, std::size_t>(0, 2)));
  find.go(document, false);  // and back to the last
  EXPECT_EQ(selected(document), (std::pair<std::size_t, std::size_t>(6, 8)));
  find.go(document, false);
  EXPECT_EQ(selected(document), (std::pair<std::size_t, std::size_t>(3, 5)));
  find.query = "zz";
  EXPECT_FALSE(find.go(document, true));
}

TEST(Find, ReplacingOneReplacesTheSelectedMatchAndMovesOn) {
  OpenDocument document = open_text("a.txt", "x1 x2 x3");
  Find find;
  find.query = "x(\\d)";
  find.regex = true;
  find.replacement = "y$1";
  put_cursor(document, 0);
  // Off a match, the first step only selects.
  ASSERT_TRUE(find.replace_one(document));
  EXPECT_EQ(document.doc.text.to_string(), "x1 x2 x3");
  EXPECT_EQ(selected(document), (std::pair<std::size_t, std::size_t>(0, 2)));
  find.replace_one(document);
  EXPECT_EQ(document.doc.text.to_string(), "y1 x2 x3");
  EXPECT_EQ(selected(document), (std::pair<std::size_t, std::size_t>(3, 5)));
}

TEST(Find, ReplacingAllIsOneUndoStepAndCounts) {
  OpenDocument document = open_text("a.txt", "Foo foo FOO");
  Find find;
  find.query = "foo";
  find.replacement = "bar";
  find.preserve_case = true;
  EXPECT_EQ(find.replace_all(document), 3u);
  EXPECT_EQ(document.doc.text.to_string(), "Bar bar BAR");
  ASSERT_TRUE(document.doc.undo());
  EXPECT_EQ(document.doc.text.to_string(), "Foo foo FOO");
  find.query = "nothing";
  EXPECT_EQ(find.replace_all(document), 0u);
}

TEST(Find, InSelectionTakesTheSelectionsBytesAndLimitsTheMatches) {
  OpenDocument document = open_text("a.txt", "é cat cat cat");
  Find find;
  find.query = "cat";
  put_cursor(document, 3);
  find.toggle_in_selection(document);
  EXPECT_FALSE(document.find_scope);  // an empty selection stays off
  select(document, 2, 9);
  find.toggle_in_selection(document);
  ASSERT_TRUE(document.find_scope);
  EXPECT_EQ(document.find_scope->start, 3u);  // "é" is two bytes
  EXPECT_EQ(document.find_scope->end, 10u);
  find.refresh(document);
  EXPECT_EQ(find.matches().size(), 2u);
  find.toggle_in_selection(document);
  EXPECT_FALSE(document.find_scope);
  find.refresh(document);
  EXPECT_EQ(find.matches().size(), 3u);
}

TEST(Find, OpeningTakesAOneLineSelectionAsTheQuery) {
  OpenDocument document = open_text("a.txt", "one\ntwo");
  Find find;
  find.query = "old";
  select(document, 0, 5);
  find.open_bar(&document, false);
  EXPECT_EQ(find.query, "old");  // two lines: kept
  EXPECT_TRUE(find.open);
  EXPECT_TRUE(find.focus_query);
  select(document, 4, 7);
  find.open_bar(&document, true);
  EXPECT_EQ(find.query, "two");
  EXPECT_TRUE(find.replace_open);
}

TEST(PreserveCase, FollowsTheReplacedTextPartByPart) {
  const struct {
    const char* replaced;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"FOO", "bar", "BAR"},
      {"foo", "Bar", "bar"},
      {"Foo", "bar", "Bar"},
      {"fOO", "Bar", "bar"},
      {"123", "Bar", "Bar"},
      {"", "Bar", "Bar"},
      {"Foo", "", ""},
      {"foo-Bar", "baz-qux", "baz-Qux"},
      {"FOO_BAR", "new_name", "NEW_NAME"},
      {"Foo-Bar", "bazqux", "Bazqux"},   // part counts differ, no "_": the whole text
      {"-Bar", "x-qux", "x-Qux"},        // an empty part leaves its replacement part
      {"Straße", "weg", "Weg"},          // neither all upper nor all lower
      {"STRASSE", "straße", "STRASSE"},  // full upper-casing: one char gives two
      {"Élan", "émoi", "Émoi"},          // letters beyond ASCII
      {"ÉLAN", "émoi", "ÉMOI"},
      {"ǅemal", "x", "x"},  // a title-case first letter is neither
  };
  for (const auto& c : cases)
    EXPECT_EQ(preserve_case(c.replaced, c.replacement), c.result) << c.replaced;
}

TEST(GotoLine, ParsesLinesAndColumns) {
  using Target = std::optional<GotoTarget>;
  const struct {
    const char* text;
    Target target;
  } cases[] = {
      {"12", GotoTarget{12, std::nullopt}},
      {" 12:5 ", GotoTarget{12, 5}},
      {"12,5", GotoTarget{12, 5}},
      {":7", GotoTarget{std::nullopt, 7}},
      {"", GotoTarget{std::nullopt, std::nullopt}},
      {"0", std::nullopt},
      {"3:0", std::nullopt},
      {"abc", std::nullopt},
      {"3:", std::nullopt},
      {"1e3", std::nullopt},
      {"-4", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_goto_line(c.text), c.target) << c.text;
}

}  // namespace
}  // namespace vem::workbench::find
