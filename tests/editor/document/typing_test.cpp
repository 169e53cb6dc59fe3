#include "editor/document/typing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/support/marked_text.h"
#include "editor/text/line_endings.h"

namespace vem::editor::document {
namespace {

using history::EditKind;
using selection::Range;
using selection::Selection;

// One key: "\n" is Enter, "\b" Backspace, anything else is typed text.
void press(Document& d, const std::string& key) {
  if (key == "\n") {
    d.insert_newline();
  } else if (key == "\b") {
    d.delete_backward();
  } else {
    d.type_text(key);
  }
}

struct KeysCase {
  const char* name;
  const char* before;
  std::vector<std::string> keys;
  const char* after;
  Indent indent = Indent::Spaces{4};
};

TEST(TypeText, AutoPairingAndEnter) {
  const std::vector<KeysCase> cases = {
      {"open bracket at the end pairs", "ab|", {"("}, "ab(|)"},
      {"closer steps over", "ab|", {"(", ")"}, "ab()|"},
      {"open bracket before a letter", "|ab", {"("}, "(|ab"},
      {"open bracket before a closing one pairs", "f(|)", {"["}, "f([|])"},
      {"open bracket before a blank pairs", "|\tx", {"{"}, "{|}\tx"},
      {"closer that pairing did not insert", "f(|)", {")"}, "f()|)"},
      {"quote after a letter", "a|", {"\""}, "a\"|"},
      {"quote after a digit", "1|", {"\""}, "1\"|"},
      {"quote after an underscore", "_|", {"\""}, "_\"|"},
      {"quote after a backslash", "\\|", {"\""}, "\\\"|"},
      {"quote after the same quote", "\"|", {"\""}, "\"\"|"},
      {"quote at the start", "|", {"\""}, "\"|\""},
      {"quote after a blank", "a |", {"'"}, "a '|'"},
      {"quote after a bracket before the line end", "(|\nb", {"\""}, "(\"|\"\nb"},
      {"a quote that is no pair char", "a |", {"`"}, "a `|"},
      {"quote pair typed through", "|", {"\"", "a", "\""}, "\"a\"|"},
      {"wrap a selection", "x «ab» y", {"["}, "x [«ab»] y"},
      {"wrap a backward selection", "x »ab« y", {"("}, "x (»ab«) y"},
      {"a closer with a selection replaces it", "«ab»", {")"}, ")|"},
      {"three cursors: type over at one, insert at the others",
       "|\n|x\n|y",
       {"(", ")"},
       "()|\n()|x\n()|y"},
      {"closer moves with typing", "|", {"(", "x", ")"}, "(x)|"},
      {"closer is stale after Enter", "|", {"(", "\n", ")"}, "(\n    )|)"},
      {"an input method's commit goes in unchanged", "|", {"()"}, "()|"},
      {"several chars with a selection", "«ab»", {"(x"}, "(x|"},
      {"Backspace takes the pair", "a|", {"(", "\b"}, "a|"},
      {"Backspace after a letter takes the closer with it", "|", {"(", "x", "\b"}, "(|"},
      {"Enter after an opening brace", "    if {|", {"\n"}, "    if {\n        |"},
      {"Enter after an opening brace with tabs",
       "    if {|",
       {"\n"},
       "    if {\n    \t|",
       Indent::Tabs{}},
      {"Enter inside leading blanks", "  |  x", {"\n"}, "  \n  |  x"},
      {"Enter keeps trailing blanks above", "\tf(  |", {"\n"}, "\tf(  \n\t    |"},
      {"Enter at every range", "a«bc»d\nx|y", {"\n"}, "a\n|d\nx\n|y"},
      {"Enter between a pair", "|", {"{", "\n"}, "{\n    |}"},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    Document d = marked_document(c.before);
    d.indent = c.indent;
    const Snapshot start = snapshot(d);
    for (const std::string& key : c.keys)
      press(d, key);
    EXPECT_EQ(marked(d), c.after);
    expect_undo_round_trip(d, start);
  }
}

TEST(TypeText, SteppingOverMakesNoUndoStep) {
  Document d = marked_document("x|");
  d.type_text("(");
  ASSERT_EQ(d.history.undo.size(), 1u);
  EXPECT_EQ(d.auto_closers, std::vector<std::uint64_t>{2});
  const std::uint64_t edits = d.edit_count;
  d.history.sealed = false;
  d.type_text(")");
  EXPECT_EQ(marked(d), "x()|");
  EXPECT_EQ(d.history.undo.size(), 1u);
  EXPECT_FALSE(d.history.sealed);
  EXPECT_EQ(d.edit_count, edits);
  EXPECT_TRUE(d.auto_closers.empty());
}

TEST(TypeText, PairedCharsAreOneStepOfTheirOwn) {
  Document d = marked_document("|\n|");
  d.type_text("(");
  ASSERT_EQ(d.history.undo.size(), 1u);
  EXPECT_EQ(d.history.undo.back().kind, EditKind::Other);
  EXPECT_EQ(d.history.undo.back().changes.size(), 2u);
  EXPECT_EQ(d.auto_closers, (std::vector<std::uint64_t>{1, 4}));
  // Plain letters still merge into typing steps.
  d.type_text("a");
  d.type_text("b");
  EXPECT_EQ(d.history.undo.size(), 3u);
  EXPECT_EQ(d.auto_closers, (std::vector<std::uint64_t>{3, 8}));
  EXPECT_EQ(marked(d), "(ab|)\n(ab|)");
}

TEST(TypeText, AnotherEditMakesTheClosersStale) {
  Document d = marked_document("|");
  d.type_text("(");
  d.paste("xy");
  d.delete_backward();
  EXPECT_EQ(marked(d), "(x|)");
}

TEST(TypeText, LanguageQuotes) {
  Document d = marked_document("a |");
  d.quotes = kBacktickQuotes;
  d.type_text("`");
  EXPECT_EQ(marked(d), "a `|`");
  Document rust = marked_document("a |");
  rust.quotes = kDoubleQuoteOnly;
  rust.type_text("'");
  EXPECT_EQ(marked(rust), "a '|");
}

TEST(InsertNewline, CrlfDocumentsKeepTheirLineEndingMode) {
  Document d = Document::from_disk("f {\r\n}\r\n");
  ASSERT_TRUE(d.crlf);
  d.set_cursor(3, false);
  d.insert_newline();
  EXPECT_EQ(d.text.to_string(), "f {\n    \n}\n");
  EXPECT_EQ(text::with_line_endings(d.text.to_string(), d.crlf), "f {\r\n    \r\n}\r\n");
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{Range::cursor(8)});
}

TEST(Remap, MovesAndDropsPositions) {
  using typing::EditSpan;
  using typing::remap;
  const std::vector<std::uint64_t> none;
  EXPECT_EQ(remap(none, std::vector<EditSpan>{{0, 0, 1}}), none);
  EXPECT_EQ(remap(std::vector<std::uint64_t>{3}, std::vector<EditSpan>{{3, 0, 2}}),
            std::vector<std::uint64_t>{5});  // at an insertion: behind it
  EXPECT_EQ(remap(std::vector<std::uint64_t>{2}, std::vector<EditSpan>{{3, 0, 1}}),
            std::vector<std::uint64_t>{2});
  EXPECT_EQ(remap(std::vector<std::uint64_t>{4, 5}, std::vector<EditSpan>{{3, 2, 0}}),
            std::vector<std::uint64_t>{3});  // inside the removal: dropped
  EXPECT_EQ(remap(std::vector<std::uint64_t>{9, 1}, std::vector<EditSpan>{{0, 0, 1}, {5, 1, 3}}),
            (std::vector<std::uint64_t>{12, 2}));  // input order kept
}

struct DetectCase {
  const char* name;
  std::string text;
  std::optional<Indent> expected;
};

std::string repeated(std::string_view line, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i)
    out.append(line).append("\n");
  return out;
}

TEST(DetectIndent, FromTheLeadingBlanks) {
  const std::vector<DetectCase> cases = {
      {"empty", "", std::nullopt},
      {"one indented line is too few", "a\n    b\nc\n", std::nullopt},
      {"steps of four", "a\n    b\n        c\n    d\n", Indent::Spaces{4}},
      {"as many tab lines as spaced ones", "\ta\n  b\n", Indent::Spaces{2}},
      {"more tab lines", "\ta\n\tb\n  c\n", Indent::Tabs{}},
      {"a tab after spaces makes a tab line", "  \ta\n\tb\n", Indent::Tabs{}},
      {"steps of two and four tie", "a\n  b\nc\n    d\ne\n", Indent::Spaces{2}},
      {"steps of one are not counted", "a\n b\nc\n d\n", std::nullopt},
      {"steps beyond eight are not counted", "a\n          b\nc\n          d\n", std::nullopt},
      {"blank lines are skipped", "a\n  \n\t\n    b\n\t \nc\n    d\n", Indent::Spaces{4}},
      {"lines after the 2000th are ignored", repeated("x", 1999) + "\tx\n\tx\n", std::nullopt},
      {"the 2000th line counts", repeated("x", 1998) + "\tx\n\tx\n", Indent::Tabs{}},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Document::from_disk(c.text).detect_indent(), c.expected);
  }
}

TEST(Indent, UnitString) {
  EXPECT_EQ(Indent(Indent::Tabs{}).unit_string(), "\t");
  EXPECT_EQ(Indent(Indent::Spaces{2}).unit_string(), "  ");
  EXPECT_EQ(Indent(Indent::Spaces{0}).unit_string(), " ");
}

}  // namespace
}  // namespace vem::editor::document
