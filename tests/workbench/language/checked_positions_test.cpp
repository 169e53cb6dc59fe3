// The checking conversion from server positions to characters: a column
// inside a character or a place past the text is refused, where the
// forgiving conversion would snap it.

#include "workbench/language/checked_positions.h"

#include <gtest/gtest.h>

namespace vem::workbench::language {
namespace {

using core::lsp::PositionEncoding;

TEST(CheckedPositions, AColumnInsideACharacterIsRefusedInEveryUnit) {
  // a, U+1F600 (two UTF-16 units, four UTF-8 bytes), b.
  const editor::text::Rope text(
      "a\xF0\x9F\x98\x80"
      "b\nnext\n");
  struct Case {
    PositionEncoding encoding;
    std::uint32_t column;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {PositionEncoding::Utf16, 1, 1},           {PositionEncoding::Utf16, 2, std::nullopt},
      {PositionEncoding::Utf16, 3, 2},           {PositionEncoding::Utf16, 4, 3},
      {PositionEncoding::Utf8, 3, std::nullopt}, {PositionEncoding::Utf8, 5, 2},
      {PositionEncoding::Utf32, 2, 2},           {PositionEncoding::Utf16, 1000, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checked_char_of(text, 0, c.column, c.encoding), c.expected)
        << core::lsp::debug_name(c.encoding) << " column " << c.column;
  }
}

TEST(CheckedPositions, PastTheLastLineOnlyTheLineCountAtColumnZeroIsTheEnd) {
  const editor::text::Rope text("one\ntwo\nsix");  // three lines
  EXPECT_EQ(checked_char_of(text, 3, 0, PositionEncoding::Utf16), text.len_chars());
  EXPECT_EQ(checked_char_of(text, 3, 1, PositionEncoding::Utf16), std::nullopt);
  EXPECT_EQ(checked_char_of(text, 4, 0, PositionEncoding::Utf16), std::nullopt);
  // A column past the end of a line stops before its line break.
  EXPECT_EQ(checked_char_of(text, 1, 50, PositionEncoding::Utf8), 7u);
}

TEST(CheckedPositions, OneBadEditRefusesTheWholeList) {
  const editor::text::Rope text("abc\n");
  using core::lsp::types::TextEdit;
  const TextEdit good{{{0, 0}, {0, 1}}, "x"};
  const TextEdit outside{{{5, 0}, {5, 0}}, "y"};
  const TextEdit reversed{{{0, 2}, {0, 1}}, "z"};
  const auto converted = checked_char_edits(text, {good}, PositionEncoding::Utf16);
  ASSERT_TRUE(converted.has_value());
  EXPECT_EQ(converted->front().start, 0u);
  EXPECT_EQ(converted->front().end, 1u);
  EXPECT_EQ(converted->front().text, "x");
  EXPECT_FALSE(checked_char_edits(text, {good, outside}, PositionEncoding::Utf16).has_value());
  EXPECT_FALSE(checked_char_edits(text, {good, reversed}, PositionEncoding::Utf16).has_value());
}

}  // namespace
}  // namespace vem::workbench::language
