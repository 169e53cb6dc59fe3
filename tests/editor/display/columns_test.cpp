#include "editor/display/columns.h"

#include <vector>

#include <gtest/gtest.h>

namespace vem::editor::display {
namespace {

struct WidthCase {
  const char* name;
  const char* grapheme;
  std::size_t column;
  std::size_t tab;
  std::size_t width;
};

TEST(Columns, GraphemeWidths) {
  const WidthCase cases[] = {
      {"tab at 0", "\t", 0, 4, 4},
      {"tab at 1", "\t", 1, 4, 3},
      {"tab at 4", "\t", 4, 4, 4},
      {"tab width 0 acts as 1", "\t", 3, 0, 1},
      {"ascii", "a", 0, 4, 1},
      {"cjk", "\u4e2d", 0, 4, 2},
      {"zwj family", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 0, 4, 2},
      {"flag", "\U0001F1EB\U0001F1F7", 0, 4, 2},
      {"keycap", "1\uFE0F\u20E3", 0, 4, 2},
      {"lone combining mark", "\u0301", 0, 4, 0},
      {"nul", "", 0, 4, 1},
      {"empty", "", 0, 4, 1},
      {"line break", "\n", 0, 4, 0},
      {"carriage return", "\r", 0, 4, 0},
      {"c1 control", "\u0085", 0, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view g =
        std::string_view(c.name) == "nul" ? std::string_view("\0", 1) : c.grapheme;
    EXPECT_EQ(grapheme_width(g, c.column, c.tab), c.width);
  }
}

TEST(Columns, ColumnOfAnOffset) {
  EXPECT_EQ(col_of("\tx", 1, 4), 4u);
  EXPECT_EQ(col_of("\tx", 2, 4), 5u);
  EXPECT_EQ(col_of("\tx", 0, 4), 0u);
  EXPECT_EQ(col_of("\tx", 9, 4), 5u);       // past the end: the full width
  EXPECT_EQ(col_of("ab\ncd", 5, 4), 2u);    // stops at the "\n"
  EXPECT_EQ(col_of("e\u0301x", 1, 4), 1u);  // inside a grapheme counts it whole
  EXPECT_EQ(col_of("\u4e2dx", 1, 4), 2u);
}

TEST(Columns, OffsetAtAColumn) {
  EXPECT_EQ(char_at_col("\u4e2dx", 1, 4, false), 0u);
  EXPECT_EQ(char_at_col("\u4e2dx", 1, 4, true), 1u);
  EXPECT_EQ(char_at_col("\u4e2dx", 0, 4, true), 0u);
  EXPECT_EQ(char_at_col("\u4e2dx", 0, 4, false), 0u);
  EXPECT_EQ(char_at_col("\u4e2dx\n", 40, 4, false), 2u);  // beyond the end, before "\n"
  for (const auto& [col, want] :
       {std::pair<std::size_t, std::size_t>{0, 0}, {1, 0}, {2, 1}, {3, 1}})
    EXPECT_EQ(char_at_col("\tx", col, 4, true), want) << col;
  EXPECT_EQ(char_at_col("\tx", 4, 4, true), 1u);
  EXPECT_EQ(char_at_col("", 3, 4, false), 0u);
}

TEST(Columns, WrapLine) {
  struct Case {
    const char* name;
    const char* line;
    std::size_t width;
    std::vector<std::size_t> starts;
  };
  const Case cases[] = {
      {"no wrapping at width 0", "aaaa bbbb cccc", 0, {0}},
      {"empty line", "", 6, {0}},
      {"fits", "aaaaaa", 6, {0}},
      {"after the blank", "aaaa bbbb", 6, {0, 5}},
      {"a blank that overflows starts a row", "aaaaaa bbbbbbb", 6, {0, 6, 7, 13}},
      {"a long word breaks where it overflows", "abcdefghijklmnopqrst", 6, {0, 6, 12, 18}},
      {"trailing blanks stay above while they fit", "ab   cd", 4, {0, 4}},
      {"stops at the line break", "abcdefgh\nijklmnop", 4, {0, 4}},
      {"wide chars", "\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d", 5, {0, 2, 4}},
      {"a char wider than a row keeps a row", "\u4e2d\u4e2dx", 1, {0, 1, 2}},
      {"combining marks ride along", "e\u0301e\u0301e\u0301", 2, {0, 4}},
      {"an emoji sequence is one unit", "ab\U0001F468\u200D\U0001F469cd", 3, {0, 2, 6}},
      // The second tab stops at column 8 of the line, so it is 2 wide.
      {"tab stops count from the line's start", "\tab\tcd", 6, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap_line(c.line, c.width, 4), c.starts);
  }
}

}  // namespace
}  // namespace vem::editor::display
