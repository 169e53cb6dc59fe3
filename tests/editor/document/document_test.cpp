#include "editor/document/document.h"

#include <gtest/gtest.h>

#include "editor/support/ranges.h"

namespace vem::editor::document {
namespace {

using selection::Range;
using selection::Selection;

using fixtures::cursor;
using fixtures::span;

TEST(Document, FromDiskNormalisesLineEndings) {
  const Document crlf = Document::from_disk("a\r\nb\r\n");
  EXPECT_EQ(crlf.text.to_string(), "a\nb\n");
  EXPECT_TRUE(crlf.crlf);

  const Document empty = Document::from_disk("");
  EXPECT_EQ(empty.len_lines(), 1u);
  EXPECT_EQ(empty.selection.ranges(), std::vector<Range>{cursor(0)});
  EXPECT_FALSE(empty.history.dirty());
  EXPECT_FALSE(empty.crlf);
  EXPECT_FALSE(empty.sync.has_value());
  EXPECT_EQ(empty.tab_size, 4u);
  EXPECT_EQ(empty.indent, Indent(Indent::Spaces{4}));
  EXPECT_EQ(empty.brackets.size(), 3u);
  EXPECT_EQ(empty.quotes.size(), 2u);
}

TEST(Document, LinesAndPositions) {
  const Document d = Document::from_disk("a\n");
  EXPECT_EQ(d.len_lines(), 2u);
  EXPECT_EQ(d.line_text(1), "");
  EXPECT_EQ(d.line_text(5), "");
  EXPECT_EQ(d.line_text(0), "a");

  const Document e = Document::from_disk("abc\nxe\u0301z\nlast");
  EXPECT_EQ(e.pos_at(0, 99), 3u);      // the line's end, before "\n"
  EXPECT_EQ(e.pos_at(7, 2), 9u + 2u);  // beyond the last line: on the last line
  EXPECT_EQ(e.pos_at(1, 2), 5u);       // inside e + combining mark: its start
  EXPECT_EQ(e.line_col(99), std::make_pair(std::size_t{2}, std::size_t{4}));
  EXPECT_EQ(e.line_col(5), std::make_pair(std::size_t{1}, std::size_t{1}));
}

TEST(Document, DisplayColumns) {
  Document d = Document::from_disk("\tx\n\u4e2d\u4e2d");
  EXPECT_EQ(d.display_col(1), 4u);
  EXPECT_EQ(d.display_col(2), 5u);
  EXPECT_EQ(d.display_col(4), 2u);
  EXPECT_EQ(d.pos_at_display(1, 3, false), 4u);
  EXPECT_EQ(d.pos_at_display(1, 3, true), 5u);
  EXPECT_EQ(d.pos_at_display(9, 0, false), 3u);
  d.tab_size = 8;
  EXPECT_EQ(d.display_col(1), 8u);
}

TEST(Document, SelectionSetters) {
  Document d = Document::from_disk("one two\nthree");
  d.history.sealed = false;
  d.set_selection(Selection({Range{5, 2, 40}}, 0));
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{(Range{5, 2, 13})});  // clamped, goal kept
  EXPECT_TRUE(d.history.sealed);

  d.history.sealed = false;
  const Selection before = d.selection;
  const Selection parked({cursor(1), cursor(4)}, 1);
  EXPECT_EQ(d.swap_selection(parked), before);
  EXPECT_EQ(d.selection, parked);
  EXPECT_FALSE(d.history.sealed);

  d.set_selection(Selection({span(1, 2), cursor(5), span(10, 8)}, 2));
  d.set_cursor(12, true);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(10, 12)});

  d.add_cursor(13);
  EXPECT_EQ(d.selection.primary(), cursor(13));

  d.select_all();
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(0, 13)});
  d.select_range(20, 3);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(13, 3)});
  d.select_line_at(2);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(0, 8)});
  d.select_line_at(9);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(8, 13)});  // no "\n" on the last line
  d.select_word_at(5);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(4, 7)});

  d.set_selection(Selection({span(9, 4)}, 0));
  d.collapse_selection();
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(4)});
  d.set_selection(Selection({cursor(1), Range{3, 5, 5}, span(9, 11)}, 1));
  d.collapse_selection();
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{(Range{3, 5, 5})});
}

TEST(Document, SelectedTextAndTouchedLines) {
  Document d = Document::from_disk("ab\ncd\nef\ngh\nij\nkl");
  d.set_selection(Selection({span(0, 2), cursor(4), span(3, 5)}, 0));
  EXPECT_EQ(d.selected_text(), "ab\ncd");
  d.set_selection(Selection({span(5, 9)}, 0));  // line 1 column 2 to line 3 column 0
  EXPECT_EQ(d.touched_lines(), (std::vector<std::size_t>{1, 2}));
  d.set_selection(Selection({cursor(6), cursor(7), cursor(15)}, 0));
  EXPECT_EQ(d.touched_lines(), (std::vector<std::size_t>{2, 5}));
  d.set_selection(Selection({cursor(1)}, 0));
  EXPECT_EQ(d.selected_text(), "");
}

TEST(Document, HorizontalMotions) {
  Document d = Document::from_disk("abcdefgh");
  d.set_selection(Selection({span(2, 6)}, 0));
  d.move_cursor(Motion::Left, 1, false);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(2)});

  d.set_selection(Selection({span(2, 6)}, 0));
  d.move_cursor(Motion::Left, 1, true);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(2, 5)});

  d.set_selection(Selection({span(6, 2)}, 0));
  d.move_cursor(Motion::Right, 1, false);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(6)});

  d.set_selection(Selection({cursor(3), cursor(4)}, 1));
  d.history.sealed = false;
  d.move_cursor(Motion::DocStart, 1, false);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(0)});  // merged into one
  EXPECT_TRUE(d.history.sealed);
  d.move_cursor(Motion::DocEnd, 1, true);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(0, 8)});

  Document g = Document::from_disk("e\u0301x");
  g.set_cursor(0, false);
  g.move_cursor(Motion::Right, 1, false);
  EXPECT_EQ(g.selection.primary().head, 2u);
  g.move_cursor(Motion::Left, 1, false);
  EXPECT_EQ(g.selection.primary().head, 0u);

  Document w = Document::from_disk("foo  bar");
  w.set_cursor(0, false);
  w.move_cursor(Motion::WordRight, 1, false);
  EXPECT_EQ(w.selection.primary().head, 3u);
  w.move_cursor(Motion::WordRight, 1, true);
  EXPECT_EQ(w.selection.ranges(), std::vector<Range>{span(3, 8)});
  w.move_cursor(Motion::WordLeft, 1, false);
  EXPECT_EQ(w.selection.ranges(), std::vector<Range>{cursor(5)});
}

TEST(Document, VerticalMotionsKeepTheGoal) {
  Document d = Document::from_disk("abcdef\nab\nabcdefgh\nx");
  d.set_cursor(5, false);
  d.move_cursor(Motion::Down, 1, false);
  EXPECT_EQ(d.selection.primary().head, 9u);  // end of the short line
  EXPECT_EQ(d.selection.primary().goal, 5u);
  d.move_cursor(Motion::Down, 1, false);
  EXPECT_EQ(d.selection.primary().head, 15u);  // back at column 5
  d.move_cursor(Motion::Down, 1, false);
  EXPECT_EQ(d.selection.primary().head, 20u);  // the last line is shorter
  d.move_cursor(Motion::PageUp, 2, false);
  EXPECT_EQ(d.selection.primary().head, 9u);
  d.move_cursor(Motion::PageUp, 10, false);
  EXPECT_EQ(d.selection.primary().head, 5u);  // clamped to line 0, still at the goal
  d.move_cursor(Motion::Up, 1, false);
  EXPECT_EQ(d.selection.primary().head, 0u);  // up from line 0: 0
  d.move_cursor(Motion::PageDown, 3, true);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{(Range{5, 0, 20})});
  d.move_cursor(Motion::Down, 1, false);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{(Range{5, 20, 20})});  // last line: len

  Document tabs = Document::from_disk("\tx\nabcdef");
  tabs.set_cursor(1, false);  // display column 4
  tabs.move_cursor(Motion::Down, 1, false);
  EXPECT_EQ(tabs.selection.primary().head, 3u + 4u);
}

TEST(Document, LineStartTogglesAndLineEnd) {
  Document d = Document::from_disk("x\n    word\r\nz");
  d.set_cursor(8, false);
  d.move_cursor(Motion::LineStart, 1, false);
  EXPECT_EQ(d.selection.primary().head, 6u);
  d.move_cursor(Motion::LineStart, 1, false);
  EXPECT_EQ(d.selection.primary().head, 2u);
  d.move_cursor(Motion::LineStart, 1, false);
  EXPECT_EQ(d.selection.primary().head, 6u);
  d.move_cursor(Motion::LineEnd, 1, false);
  EXPECT_EQ(d.selection.primary().head, 10u);  // normalised on load: no "\r" left
}

}  // namespace
}  // namespace vem::editor::document
