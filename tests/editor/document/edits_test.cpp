#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/support/ranges.h"

namespace vem::editor::document {
namespace {

using history::Change;
using history::EditKind;
using selection::Range;
using selection::Selection;

using fixtures::cursor;
using fixtures::span;

void type(Document& d, std::string_view letters) {
  for (char c : letters)
    d.insert(std::string(1, c));
}

void backspace(Document& d) {
  const std::size_t p = d.selection.primary().head;
  d.replace({{"", p - 1, p}}, EditKind::Deletion);
}

void forward_delete(Document& d) {
  const std::size_t p = d.selection.primary().head;
  d.replace({{"", p, p + 1}}, EditKind::Deletion);
}

TEST(Edits, TypingALetterRunIsOneStep) {
  Document d = Document::from_disk("xy");
  d.set_cursor(1, false);
  type(d, "abc");
  EXPECT_EQ(d.text.to_string(), "xabcy");
  EXPECT_EQ(d.history.undo.size(), 1u);
  EXPECT_EQ(d.history.undo.back().changes, (std::vector<Change>{{1, "", "abc"}}));
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(4)});
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(d.text.to_string(), "xy");
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(1)});
}

TEST(Edits, TypingStepsBreakAtBlanksAndLineBreaks) {
  Document d;
  type(d, "ab cd");
  EXPECT_EQ(d.history.undo.size(), 3u);
  type(d, "  ");
  EXPECT_EQ(d.history.undo.size(), 4u);  // two blanks in a row: one step
  d.insert("\n");
  type(d, "ef");
  EXPECT_EQ(d.history.undo.size(), 6u);  // "\n" alone, then ef
  EXPECT_EQ(d.history.undo[4].kind, EditKind::Other);
  EXPECT_EQ(d.text.to_string(), "ab cd  \nef");
}

TEST(Edits, SeveralCursorsTypeOneStepPerLetter) {
  Document d = Document::from_disk("12");
  d.set_selection(Selection({cursor(0), cursor(2)}, 0));
  d.insert("a");
  EXPECT_EQ(d.history.undo.size(), 1u);
  EXPECT_EQ(d.history.undo.back().changes.size(), 2u);
  d.insert("b");
  EXPECT_EQ(d.history.undo.size(), 2u);
  EXPECT_EQ(d.text.to_string(), "ab12ab");
  EXPECT_EQ(d.selection.ranges(), (std::vector<Range>{cursor(2), cursor(6)}));
}

TEST(Edits, BackspacesAndDeletesMerge) {
  Document d = Document::from_disk("abcdef");
  d.set_cursor(4, false);
  backspace(d);
  backspace(d);
  backspace(d);
  EXPECT_EQ(d.text.to_string(), "aef");
  ASSERT_EQ(d.history.undo.size(), 1u);
  EXPECT_EQ(d.history.undo.back().changes, (std::vector<Change>{{1, "bcd", ""}}));
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(d.text.to_string(), "abcdef");

  d.set_cursor(1, false);
  forward_delete(d);
  forward_delete(d);
  forward_delete(d);
  EXPECT_EQ(d.text.to_string(), "aef");
  ASSERT_EQ(d.history.undo.size(), 1u);
  EXPECT_EQ(d.history.undo.back().changes, (std::vector<Change>{{1, "bcd", ""}}));
}

TEST(Edits, MovingBetweenLettersAndUndoBreakSteps) {
  Document d;
  d.insert("a");
  d.move_cursor(Motion::Left, 1, false);
  d.move_cursor(Motion::Right, 1, false);
  d.insert("b");
  EXPECT_EQ(d.history.undo.size(), 2u);
  EXPECT_TRUE(d.undo());
  d.insert("c");
  EXPECT_EQ(d.history.undo.size(), 2u);
  EXPECT_EQ(d.text.to_string(), "ac");
  EXPECT_FALSE(d.redo());
}

TEST(Edits, UndoIsBoundedByTheLimit) {
  Document d;
  for (int i = 0; i < 10001; ++i) {
    d.history.sealed = true;
    d.insert("x");
  }
  EXPECT_EQ(d.history.undo.size(), 10000u);
  for (int i = 0; i < 10000; ++i)
    ASSERT_TRUE(d.undo());
  EXPECT_FALSE(d.undo());
  EXPECT_EQ(d.text.to_string(), "x");
}

TEST(Edits, ApplyEditsIsAllOrNothing) {
  Document d = Document::from_disk("0123456789");
  d.history.sealed = false;
  EXPECT_FALSE(d.apply_edits({{"a", 2, 5}, {"b", 4, 6}}));
  EXPECT_FALSE(d.apply_edits({{"a", 5, 2}}));
  EXPECT_FALSE(d.apply_edits({{"a", 9, 11}}));
  EXPECT_EQ(d.text.to_string(), "0123456789");
  EXPECT_TRUE(d.history.undo.empty());
  EXPECT_EQ(d.edit_count, 0u);
  EXPECT_FALSE(d.history.sealed);

  EXPECT_TRUE(d.apply_edits({{"x", 3, 3}, {"y", 3, 3}}));
  EXPECT_EQ(d.text.to_string(), "012xy3456789");

  EXPECT_TRUE(d.apply_edits({{"012", 0, 3}, {"", 5, 5}}));  // reproduces the text
  EXPECT_EQ(d.history.undo.size(), 1u);

  EXPECT_TRUE(d.apply_edits({{"a\r\nb", 0, 0}}));
  EXPECT_EQ(d.text.to_string(), "a\nb012xy3456789");
  EXPECT_TRUE(d.can_apply_edits({}));
  EXPECT_TRUE(d.can_apply_edits({{"", 1, 2}, {"", 2, 3}}));
}

TEST(Edits, ApplyEditsMapsTheSelection) {
  Document d = Document::from_disk("hello world");
  d.set_selection(Selection({cursor(2), span(6, 11)}, 1));
  EXPECT_TRUE(d.apply_edits({{"HE", 0, 2}, {"-", 5, 6}, {"!", 11, 11}}));
  EXPECT_EQ(d.text.to_string(), "HEllo-world!");
  EXPECT_EQ(d.selection.ranges(), (std::vector<Range>{cursor(2), span(6, 12)}));
  EXPECT_EQ(d.selection.primary_index(), 1u);
  EXPECT_TRUE(d.history.sealed);
}

TEST(Edits, ReplaceMergesOverlapsAndKeepsTouchingApart) {
  Document d = Document::from_disk("0123456789");
  d.replace({{"A", 1, 4}, {"B", 3, 6}}, EditKind::Other);
  EXPECT_EQ(d.text.to_string(), "0AB6789");
  EXPECT_EQ(d.history.undo.back().changes, (std::vector<Change>{{1, "12345", "AB"}}));
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(3)});

  Document e = Document::from_disk("0123456789");
  e.replace({{"xyz", 3, 5}, {"A", 1, 3}}, EditKind::Other);
  EXPECT_EQ(e.text.to_string(), "0Axyz56789");
  EXPECT_EQ(e.history.undo.back().changes, (std::vector<Change>{{3, "34", "xyz"}, {1, "12", "A"}}));
  EXPECT_EQ(e.selection.ranges(), (std::vector<Range>{cursor(2), cursor(5)}));
  EXPECT_EQ(e.edit_count, 1u);
}

TEST(Edits, InsertingNothing) {
  Document d = Document::from_disk("abcdef");
  d.set_selection(Selection({cursor(1), cursor(3)}, 0));
  d.insert("");
  EXPECT_EQ(d.edit_count, 0u);
  d.set_selection(Selection({span(1, 3)}, 0));
  d.insert("");
  EXPECT_EQ(d.text.to_string(), "adef");
  EXPECT_EQ(d.history.undo.back().kind, EditKind::Other);
  d.insert("e\u0301");  // one grapheme of two chars is typing
  EXPECT_EQ(d.history.undo.back().kind, EditKind::Typing);
}

TEST(Edits, ReplaceAllChangesOnlyTheMiddle) {
  Document d = Document::from_disk("keep this line\nand this one");
  d.set_selection(Selection({cursor(2), cursor(26)}, 0));
  EXPECT_FALSE(d.replace_all("keep this line\nand this one"));
  EXPECT_TRUE(d.history.undo.empty());
  EXPECT_TRUE(d.replace_all("keep that line\r\nand this one"));
  EXPECT_EQ(d.text.to_string(), "keep that line\nand this one");
  EXPECT_EQ(d.history.undo.back().changes, (std::vector<Change>{{7, "is", "at"}}));
  EXPECT_EQ(d.selection.ranges(), (std::vector<Range>{cursor(2), cursor(26)}));
  EXPECT_FALSE(d.crlf);
}

TEST(Edits, ApplyPlacedWithoutChangesOnlyInstallsTheSelection) {
  Document d = Document::from_disk("abc");
  d.history.sealed = false;
  const Selection wanted({cursor(7), Range{3, 1, 1}}, 1);
  d.apply_placed({}, wanted);
  EXPECT_EQ(d.selection, wanted);  // not clamped, not merged
  EXPECT_FALSE(d.history.sealed);
  EXPECT_EQ(d.edit_count, 0u);
  EXPECT_TRUE(d.history.undo.empty());

  d.apply_placed({{3, "", "de"}, {0, "a", ""}}, Selection({Range{4, 9, 1}}, 0));
  EXPECT_EQ(d.text.to_string(), "bcde");
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{span(4, 1)});  // clamped, goal dropped
}

TEST(Edits, ApplyMappedAlignsToGraphemes) {
  Document d = Document::from_disk("abc");
  d.set_selection(Selection({cursor(2)}, 0));
  d.apply_mapped({{1, "b", "e\u0301"}});
  // The cursor was inside the replaced span: it lands after the insertion.
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(3)});
  d.set_selection(Selection({cursor(0)}, 0));
  d.apply_mapped({{0, "", "x"}});
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{cursor(1)});
}

TEST(Edits, UndoingBackToTheSavedVersionIsClean) {
  Document d = Document::from_disk("abc");
  EXPECT_FALSE(d.history.dirty());
  d.insert("x");
  EXPECT_TRUE(d.history.dirty());
  EXPECT_TRUE(d.undo());
  EXPECT_FALSE(d.history.dirty());
  EXPECT_TRUE(d.redo());
  EXPECT_TRUE(d.history.dirty());
  EXPECT_TRUE(d.undo());
  d.insert("y");
  EXPECT_TRUE(d.history.dirty());
  EXPECT_EQ(d.history.version, 2u);
}

TEST(Edits, AppliedChangesAreDescribedInBytesAndChars) {
  Document d = Document::from_disk("\u00e9a\nb");
  d.apply_mapped({{1, "a\n", "\U0001F600\n\n"}});
  ASSERT_EQ(d.char_edits.size(), 1u);
  EXPECT_EQ(d.char_edits[0], (history::CharEdit{1, 2, 3}));
  ASSERT_EQ(d.text_edits.size(), 1u);
  const history::TextEdit& e = d.text_edits[0];
  EXPECT_EQ(e.start_byte, 2u);
  EXPECT_EQ(e.old_end_byte, 4u);
  EXPECT_EQ(e.new_end_byte, 8u);
  EXPECT_EQ(e.start_point, (history::Point{0, 2}));
  EXPECT_EQ(e.old_end_point, (history::Point{1, 0}));
  EXPECT_EQ(e.new_end_point, (history::Point{2, 0}));
}

TEST(Edits, TextFromOutsideIsMadeWellFormed) {
  Document d = Document::from_disk("ab");
  d.insert(std::string_view("\xff", 1));
  EXPECT_EQ(d.text.to_string(),
            "\xEF\xBF\xBD"
            "ab");
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(d.text.to_string(), "ab");
}

// Positions past the text come only from faulty callers; they are clamped and
// never read beyond the text.
TEST(Edits, PositionsPastTheTextAreClamped) {
  Document d = Document::from_disk("abc");
  d.apply_mapped({{10, "zz", "x"}});
  EXPECT_EQ(d.text.to_string(), "abcx");
  d.apply_placed({{2, "cx", ""}}, Selection({Range::span(1, 99)}, 0));
  EXPECT_EQ(d.text.to_string(), "ab");
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{Range::span(1, 2)});
  d.replace_ranges({{"!", 1, 9}, {"?", 3, 1}, {"-", 2, 2}});
  EXPECT_EQ(d.text.to_string(), "ab-");
  d.set_cursor(50, false);
  EXPECT_EQ(d.selection.primary().head, 3u);
  d.select_range(70, 80);
  EXPECT_EQ(d.selection.ranges(), std::vector<Range>{Range::cursor(3)});
  EXPECT_EQ(d.line_col(1000), std::make_pair(std::size_t{0}, std::size_t{3}));
  // Undoing faulty changes cannot restore what they never removed, but it
  // stays within the text.
  while (d.undo()) {
    for (const Range& r : d.selection.ranges())
      EXPECT_LE(r.end(), d.len_chars());
  }
}

}  // namespace
}  // namespace vem::editor::document
