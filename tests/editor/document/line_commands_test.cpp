#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/support/marked_text.h"

namespace vem::editor::document {
namespace {

using selection::Range;

const auto kCopyDown = [](Document& d) { d.copy_lines(false); };
const auto kCopyUp = [](Document& d) { d.copy_lines(true); };
const auto kMoveDown = [](Document& d) { d.move_lines(false); };
const auto kMoveUp = [](Document& d) { d.move_lines(true); };
const auto kAbove = [](Document& d) { d.insert_line_above(); };
const auto kBelow = [](Document& d) { d.insert_line_below(); };

TEST(LineBlocks, GroupAdjacentTouchedLines) {
  EXPECT_EQ(marked_document("a\n|b\nc\n|d").line_blocks(),
            (std::vector<LineBlock>{{1, 1}, {3, 3}}));
  EXPECT_EQ(marked_document("a\n|b\n|c").line_blocks(), (std::vector<LineBlock>{{1, 2}}));
  EXPECT_EQ(marked_document("«a\nb\n»c").line_blocks(), (std::vector<LineBlock>{{0, 1}}));
}

TEST(LineCommands, CopyAndMove) {
  expect_command_cases({
      {"copy the last line down", "a\nb|", kCopyDown, "a\nb\nb|"},
      {"copy the last line up", "a\nb|", kCopyUp, "a\nb|\nb"},
      {"copy whole lines down", "«a\nb\n»c", kCopyDown, "a\nb\n«a\nb\n»c"},
      {"copy whole lines up", "«a\nb\n»c", kCopyUp, "«a\nb\n»a\nb\nc"},
      {"copy separate blocks", "a\n|b\nc\n|d", kCopyDown, "a\nb\n|b\nc\nd\n|d"},
      {"copy one block of two lines", "a\n|b\n|c", kCopyDown, "a\nb\nc\n|b\n|c"},
      {"copy in an empty text", "|", kCopyDown, "\n|"},
      {"copy keeps a backward selection", "»ab«", kCopyDown, "ab\n»ab«"},
      {"move the first line up", "|a\nb", kMoveUp, "|a\nb"},
      {"move the last line down", "a\n|b", kMoveDown, "a\n|b"},
      {"move only the block that can", "|0\n1\n2\n3\n4\n|5", kMoveUp, "|0\n1\n2\n3\n|5\n4"},
      {"move whole lines up", "a\n«b\nc\n»d", kMoveUp, "«b\nc\n»a\nd"},
      {"move down keeps the missing final break", "|a\nb", kMoveDown, "b\n|a"},
      {"move the last line up", "a\nb|", kMoveUp, "b|\na"},
      {"move blocks one line apart", "|a\nx\n|b\ny", kMoveDown, "x\n|a\ny\n|b"},
      {"move non-ASCII lines", "é|\nü", kMoveDown, "ü\né|"},
  });
}

TEST(LineCommands, OpenLines) {
  expect_command_cases({
      {"above a tab-indented line", "\t|x", kAbove, "\t|\n\tx"},
      {"above, once per line", "a|b|c", kAbove, "|\nabc"},
      {"above several lines", "  a|\nb|", kAbove, "  |\n  a\n|\nb"},
      {"below after an opening parenthesis", "    |f(", kBelow, "    f(\n        |"},
      {"below, once per line", "a|b|c\nd", kBelow, "abc\n|\nd"},
      {"below a selection", "  «ab»\nc", kBelow, "  ab\n  |\nc"},
  });
  Document d = marked_document("  a|\nb|");
  d.insert_line_above();
  EXPECT_EQ(d.selection.primary_index(), 1u);
}

TEST(Cursors, ColumnSelection) {
  struct Case {
    const char* name;
    const char* text;
    std::uint64_t lines_and_columns[4];
    const char* after;
    std::size_t primary;
  };
  const Case cases[] = {
      {"down", "abcdef\nab\nabcdef", {0, 3, 2, 5}, "abc«de»f\nab|\nabc«de»f", 2},
      {"up and leftwards", "abcdef\nab\nabcdef", {2, 5, 0, 3}, "abc»de«f\nab|\nabc»de«f", 0},
      {"wide chars to the nearer edge", "中中中\nab", {0, 1, 1, 3}, "中«中»中\na«b»", 1},
      {"tabs", "\tx\nabcdef", {0, 2, 1, 5}, "\t«x»\nab«cde»f", 1},
      {"lines past the end", "ab\ncd", {5, 0, 9, 1}, "ab\n«c»d", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document d = marked_document(std::string(c.text) + "|");
    d.history.sealed = false;
    const auto& [al, ac, hl, hc] = c.lines_and_columns;
    d.select_column(al, ac, hl, hc);
    EXPECT_EQ(marked(d), c.after);
    EXPECT_EQ(d.selection.primary_index(), c.primary);
    EXPECT_FALSE(d.history.sealed);
  }
}

TEST(Cursors, AddVertically) {
  Document d = marked_document("abcdefghij|\nabc\nabcdefghijkl");
  d.add_cursors_vertical(false);
  EXPECT_EQ(marked(d), "abcdefghij|\nabc|\nabcdefghijkl");
  EXPECT_EQ(d.selection.ranges()[0].goal, 10u);
  EXPECT_EQ(d.selection.ranges()[1].goal, 10u);
  EXPECT_EQ(d.selection.primary_index(), 1u);
  // The goal column carries through the short line.
  d.add_cursors_vertical(false);
  EXPECT_EQ(marked(d), "abcdefghij|\nabc|\nabcdefghij|kl");
  EXPECT_EQ(d.selection.primary_index(), 2u);

  Document top = marked_document("a|b\ncd");
  top.add_cursors_vertical(true);
  EXPECT_EQ(top.selection.ranges(), std::vector<Range>{Range::cursor(1)});  // no goal either

  Document merge = marked_document("ab|\ncd|\nef\n\tx|\nabcdefgh");
  merge.add_cursors_vertical(false);
  EXPECT_EQ(marked(merge), "ab|\ncd|\nef|\n\tx|\nabcde|fgh");
  EXPECT_EQ(merge.selection.primary_index(), 4u);
  merge.add_cursors_vertical(true);
  EXPECT_EQ(marked(merge), "ab|\ncd|\nef|\n\tx|\nabcde|fgh");
  EXPECT_EQ(merge.selection.primary_index(), 0u);
  EXPECT_TRUE(merge.history.undo.empty());
}

TEST(Cursors, NextOccurrence) {
  Document d = marked_document("foo b|ar xbarx bar Bar");
  EXPECT_TRUE(d.add_next_occurrence());
  EXPECT_EQ(marked(d), "foo «bar» xbarx bar Bar");
  EXPECT_TRUE(d.add_next_occurrence());
  EXPECT_EQ(marked(d), "foo «bar» x«bar»x bar Bar");
  EXPECT_EQ(d.selection.primary_index(), 1u);
  EXPECT_TRUE(d.add_next_occurrence());
  EXPECT_EQ(marked(d), "foo «bar» x«bar»x «bar» Bar");
  EXPECT_FALSE(d.add_next_occurrence());
  EXPECT_TRUE(d.history.undo.empty());

  Document wrap = marked_document("ab ab ab");
  wrap.set_selection(selection::Selection({Range::span(3, 5), Range::span(6, 8)}, 1));
  EXPECT_TRUE(wrap.add_next_occurrence());
  EXPECT_EQ(marked(wrap), "«ab» «ab» «ab»");
  EXPECT_EQ(wrap.selection.primary_index(), 0u);

  Document words = marked_document("é|é b|b ‸");
  EXPECT_TRUE(words.add_next_occurrence());
  EXPECT_EQ(marked(words), "«éé» «bb»« »");  // the blank run counts as a word here
  Document empty = marked_document("|");
  EXPECT_FALSE(empty.add_next_occurrence());
}

}  // namespace
}  // namespace vem::editor::document
