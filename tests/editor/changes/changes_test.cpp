#include "editor/changes/changes.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/unicode/utf8.h"

namespace vem::editor::changes {

inline void PrintTo(const LineChange& change, std::ostream* os) {
  static constexpr const char* kNames[] = {"Added", "Modified", "Deleted"};
  *os << kNames[static_cast<int>(change.kind)] << " lines (" << change.lines.start << ", "
      << change.lines.end << ") base (" << change.base.start << ", " << change.base.end << ")";
}

namespace {

constexpr diff::Clock::duration kNoDeadline = diff::Clock::duration::max();

LineChange added(Range lines, std::size_t base_at) {
  return {lines, {base_at, base_at}, ChangeKind::Added};
}
LineChange modified(Range lines, Range base) {
  return {lines, base, ChangeKind::Modified};
}
LineChange deleted(std::size_t at, Range base) {
  return {{at, at}, base, ChangeKind::Deleted};
}

// Applies an edit given in chars to a UTF-8 text.
std::string apply(std::string text, const RevertEdit& edit) {
  const std::size_t from = core::unicode::byte_offset_of_scalar(text, edit.range.start);
  const std::size_t to = core::unicode::byte_offset_of_scalar(text, edit.range.end);
  text.replace(from, to - from, edit.text);
  return text;
}

struct MarksCase {
  const char* name;
  std::string base;
  std::string current;
  std::vector<LineChange> expected;
};

// Known texts, each reverted change by change from the last to the first,
// which must give the base back.
const std::vector<MarksCase>& marks_cases() {
  static const std::vector<MarksCase> cases = {
      {"equal", "a\nb\n", "a\nb\n", {}},
      {"line modified", "a\nb\nc\n", "a\nB\nc\n", {modified({1, 2}, {1, 2})}},
      {"one line becomes two", "a\nb\nc\n", "a\nX\nY\nc\n", {modified({1, 3}, {1, 2})}},
      {"lines added in the middle", "a\nd\n", "a\nb\nc\nd\n", {added({1, 3}, 1)}},
      {"lines added at the start", "b\n", "a\nb\n", {added({0, 1}, 0)}},
      {"line deleted in the middle", "a\nb\nc\n", "a\nc\n", {deleted(1, {1, 2})}},
      {"last lines deleted", "a\nb\nc\n", "a\n", {deleted(1, {1, 3})}},
      {"last base line without a break deleted", "a\nb", "a\n", {deleted(1, {1, 2})}},
      {"line added after the last line break", "a\n", "a\nb", {added({1, 2}, 1)}},
      {"final line break added", "a\nb", "a\nb\n", {modified({1, 2}, {1, 2})}},
      {"several changes",
       "a\nb\nc\nd\ne\n",
       "x\na\nc\nD\ne\nf\n",
       {added({0, 1}, 0), deleted(2, {1, 2}), modified({3, 4}, {3, 4}), added({5, 6}, 5)}},
      {"non-ASCII lines", "é\nü\n", "é\nö\nü\n", {added({1, 2}, 1)}},
      {"from nothing", "", "a\nb", {added({0, 2}, 0)}},
      {"to nothing", "a\nb\n", "", {deleted(0, {0, 2})}},
  };
  return cases;
}

TEST(LineChanges, FromKnownTexts) {
  for (const MarksCase& c : marks_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(line_changes(c.base, c.current, kNoDeadline), c.expected);
  }
}

TEST(RevertEdit, RevertingEveryChangeGivesTheBaseBack) {
  for (const MarksCase& c : marks_cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<LineChange> changes = line_changes(c.base, c.current, kNoDeadline);
    std::string text = c.current;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
      const text::Rope current(text);
      const std::optional<RevertEdit> edit =
          revert_edit(*change, text::Rope(c.base), current, lines_text(current, change->lines));
      ASSERT_TRUE(edit.has_value());
      text = apply(text, *edit);
    }
    EXPECT_EQ(text, c.base);
  }
}

struct RevertCase {
  const char* name;
  LineChange change;
  std::string base;
  std::string current;
  RevertEdit expected;
};

TEST(RevertEdit, KnownEdits) {
  const std::vector<RevertCase> cases = {
      {"modified lines get the base lines",
       modified({1, 3}, {1, 2}),
       "a\nb\nc\n",
       "a\nX\nY\nc\n",
       {{2, 6}, "b\n"}},
      {"added lines go with their line breaks",
       added({1, 3}, 1),
       "a\nd\n",
       "a\nb\nc\nd\n",
       {{2, 6}, ""}},
      {"added last lines keep the base's final line break",
       added({1, 2}, 1),
       "a\n",
       "a\nb",
       {{2, 3}, ""}},
      {"added last lines take the line break before them when the base has none",
       added({1, 2}, 1),
       "a",
       "a\nb",
       {{1, 3}, ""}},
      {"a deletion puts the base lines back where the mark sits",
       deleted(1, {1, 2}),
       "a\nb\nc\n",
       "a\nc\n",
       {{2, 2}, "b\n"}},
      {"base lines from an end without a line break end their line before text",
       deleted(1, {2, 3}),
       "x\na\nb",
       "x\nc\n",
       {{2, 2}, "b\n"}},
      {"base lines from an end without a line break at the text's end",
       deleted(1, {1, 2}),
       "a\nb",
       "a\n",
       {{2, 2}, "b"}},
      {"positions in chars", modified({1, 2}, {1, 2}), "é\nü\n", "é\nö\n", {{2, 4}, "ü\n"}},
  };
  for (const RevertCase& c : cases) {
    SCOPED_TRACE(c.name);
    const text::Rope current(c.current);
    const std::optional<RevertEdit> edit =
        revert_edit(c.change, text::Rope(c.base), current, lines_text(current, c.change.lines));
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->range, c.expected.range);
    EXPECT_EQ(edit->text, c.expected.text);
  }
}

TEST(RevertEdit, RefusesAStaleChange) {
  const LineChange change = modified({1, 2}, {1, 2});
  const text::Rope base("a\nb\n");
  EXPECT_FALSE(revert_edit(change, base, text::Rope("a\nX\n"), "Y\n").has_value());
  // The expected text must cover the lines exactly, line break included.
  EXPECT_FALSE(revert_edit(change, base, text::Rope("a\nX\n"), "X").has_value());
  // Lines past the end are the empty text at the end.
  EXPECT_FALSE(revert_edit(modified({5, 6}, {1, 2}), base, text::Rope("a\n"), "b\n").has_value());
  // A change whose range runs backwards is never applied.
  EXPECT_FALSE(
      revert_edit(modified({2, 1}, {1, 2}), base, text::Rope("a\nX\nY\n"), "").has_value());
}

TEST(LinesText, CutsWholeLines) {
  const text::Rope text("a\nbb\nc");
  EXPECT_EQ(lines_text(text, {0, 1}), "a\n");
  EXPECT_EQ(lines_text(text, {1, 3}), "bb\nc");
  EXPECT_EQ(lines_text(text, {2, 9}), "c");
  EXPECT_EQ(lines_text(text, {3, 5}), "");
  EXPECT_EQ(lines_text(text, {1, 1}), "");
  EXPECT_EQ(lines_text(text::Rope("a\n"), {1, 2}), "");
  EXPECT_EQ(lines_text(text::Rope(""), {0, 1}), "");
}

TEST(ChangeAt, FindsTheChangeUnderALine) {
  const std::vector<LineChange> changes = {
      deleted(0, {0, 1}),       added({1, 3}, 2),    deleted(3, {4, 5}),
      modified({5, 7}, {6, 7}), deleted(9, {9, 10}),
  };
  const std::vector<std::pair<std::size_t, std::optional<std::size_t>>> expected = {
      {0, 0},
      {1, 1},
      {2, 1},
      {3, 2},
      {4, std::nullopt},
      {5, 3},
      {6, 3},
      {7, std::nullopt},
      {8, std::nullopt},
      {9, 4},
      {10, std::nullopt},
  };
  for (const auto& [line, index] : expected) {
    SCOPED_TRACE(line);
    EXPECT_EQ(change_at(changes, line), index);
  }
  EXPECT_EQ(change_at({}, 0), std::nullopt);
}

}  // namespace
}  // namespace vem::editor::changes
