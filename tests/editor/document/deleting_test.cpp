#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/support/marked_text.h"

namespace vem::editor::document {
namespace {

using history::Change;
using history::EditKind;

const auto kDelete = [](Document& d) { d.delete_forward(); };
const auto kBackspace = [](Document& d) { d.delete_backward(); };
const auto kWordForward = [](Document& d) { d.delete_word_forward(); };
const auto kWordBackward = [](Document& d) { d.delete_word_backward(); };
const auto kTab = [](Document& d) { d.indent_selection(); };
const auto kShiftTab = [](Document& d) { d.outdent(); };
const auto kSlashes = [](Document& d) { d.toggle_line_comment("//"); };
const auto kBlock = [](Document& d) { d.toggle_block_comment("/*", "*/"); };

TEST(Deleting, ByGraphemeAndByWord) {
  expect_command_cases({
      {"Delete at the end does nothing", "ab|", kDelete, "ab|"},
      {"Delete a char", "a|bc", kDelete, "a|c"},
      {"Delete a grapheme", "|e\u0301x", kDelete, "|x"},
      {"Delete a line break", "a|\nb", kDelete, "a|b"},
      {"Delete a selection", "«ab»c", kDelete, "|c"},
      {"Delete: the idle cursor goes", "|ab\ncd|", kDelete, "|b\ncd"},
      {"Backspace at the start does nothing", "|ab", kBackspace, "|ab"},
      {"Backspace: the idle cursor goes", "|ab|", kBackspace, "a|"},
      {"Backspace a grapheme", "xe\u0301|", kBackspace, "x|"},
      {"Backspace a line break", "a\n|b", kBackspace, "a|b"},
      {"Backspace a backward selection", "»ab«c", kBackspace, "|c"},
      {"Backspace eight spaces to a stop", "        |x", kBackspace, "    |x"},
      {"Backspace six spaces to a stop", "a\n      |", kBackspace, "a\n    |"},
      {"Backspace blanks after a letter", "a   |", kBackspace, "a  |"},
      {"Backspace spaces under tabs", "        |", kBackspace, "       |", Indent::Tabs{}},
      {"Backspace at several cursors", "  |a\n    |b", kBackspace, "|a\n  |b", Indent::Spaces{2}},
      {"word forward", "|foo bar", kWordForward, "| bar"},
      {"word forward over blanks", "foo| bar", kWordForward, "foo|"},
      {"word forward at the end", "foo|", kWordForward, "foo|"},
      {"word forward with a selection", "«fo»o", kWordForward, "|o"},
      {"word backward", "foo bar|", kWordBackward, "foo |"},
      {"word backward over punctuation", "a.b(|", kWordBackward, "a.b|"},
      {"word backward at the start", "|x", kWordBackward, "|x"},
      {"word backward with a selection", "f»oo« x|", kWordBackward, "f| |"},
  });
}

TEST(Deleting, PlainDeletionsMergeAndSelectionsDoNot) {
  Document d = marked_document("abcdef|");
  d.delete_backward();
  d.delete_backward();
  d.delete_backward();
  ASSERT_EQ(d.history.undo.size(), 1u);
  EXPECT_EQ(d.history.undo.back().kind, EditKind::Deletion);
  EXPECT_EQ(d.history.undo.back().changes, (std::vector<Change>{{3, "def", ""}}));
  d.select_range(0, 2);
  d.delete_backward();
  EXPECT_EQ(d.history.undo.back().kind, EditKind::Other);
  d.set_cursor(0, false);
  d.delete_forward();
  EXPECT_EQ(d.history.undo.back().kind, EditKind::Deletion);
  EXPECT_EQ(marked(d), "|");
}

TEST(Indenting, TabAndShiftTab) {
  expect_command_cases({
      {"Tab to the next stop", "ab|", kTab, "ab  |"},
      {"Tab at column 6", "abcdef|", kTab, "abcdef  |"},
      {"Tab counts display columns", "\t|x", kTab, "\t    |x"},
      {"Tab under tabs", "a|", kTab, "a\t|", Indent::Tabs{}},
      {"Tab replaces a selection within a line", "a«bc»d", kTab, "a   |d"},
      {"Tab at several cursors", "|a\nbc|", kTab, "    |a\nbc  |"},
      {"Tab over lines skips empty lines and the line reached at column 0", "«a\n\n  \nb\n»c", kTab,
       "    «a\n\n      \n    b\n»c"},
      {"Tab over lines under tabs", "»a\nb«", kTab, "\t»a\n\tb«", Indent::Tabs{}},
      {"Shift+Tab removes spaces before a tab", "  \tx|", kShiftTab, "\tx|"},
      {"Shift+Tab removes a tab", "\tx|", kShiftTab, "x|"},
      {"Shift+Tab removes one unit", "      x|", kShiftTab, "  x|"},
      {"Shift+Tab under tabs removes tab_size spaces", "      x|", kShiftTab, "  x|",
       Indent::Tabs{}},
      {"Shift+Tab over lines", "«    a\n  b\nc»", kShiftTab, "«a\nb\nc»"},
      {"Shift+Tab with nothing to remove", "x|", kShiftTab, "x|"},
  });
}

TEST(Commenting, LineComments) {
  expect_command_cases({
      {"comment at the smallest indentation", "«a\n    b»", kSlashes, "// «a\n//     b»"},
      {"uncomment", "«// a\n//     b»", kSlashes, "«a\n    b»"},
      {"a mix is commented", "«// a\nb»", kSlashes, "// «// a\n// b»"},
      {"uncomment keeps a second space", "//  a|", kSlashes, " a|"},
      {"uncomment without a space", "  //a|", kSlashes, "  a|"},
      {"indented lines", "«    a\n  b»", kSlashes, "«  //   a\n  // b»"},
      {"blank lines stay", "«a\n\n  \nb»", kSlashes, "// «a\n\n  \n// b»"},
      {"only blank lines", "«  \n»", kSlashes, "«  \n»"},
      {"several cursors", "a|\nb\nc|", kSlashes, "// a|\nb\n// c|"},
      {"empty token", "a|", [](Document& d) { d.toggle_line_comment(""); }, "a|"},
      {"hash token", "x|", [](Document& d) { d.toggle_line_comment("#"); }, "# x|"},
  });
}

TEST(Commenting, BlockComments) {
  const auto markup = [](Document& d) { d.toggle_block_comment("<!--", "-->"); };
  expect_command_cases({
      {"at a cursor", "a|b", kBlock, "a/* | */b"},
      {"around a selection", "«ab»", kBlock, "«/* ab */»"},
      {"a backward selection ends forward", "»ab«", kBlock, "«/* ab */»"},
      {"keeps the padding outside", "«  x  »", kBlock, "«/*   x   */»"},
      {"uncomment", "«/*   x   */»", kBlock, "«  x  »"},
      {"uncomment with padding", "« /* x */ »", kBlock, "« x »"},
      {"several ranges shift", "|x «y» «z»", kBlock, "/* | */x «/* y */» «/* z */»"},
      {"markup tokens", "«hi»", markup, "«<!-- hi -->»"},
      {"too short to be commented", "«/*/»", kBlock, "«/* /*/ */»"},
      {"empty token", "a|", [](Document& d) { d.toggle_block_comment("/*", ""); }, "a|"},
  });
}

}  // namespace
}  // namespace vem::editor::document
