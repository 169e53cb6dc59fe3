#include "editor/text/words.h"

#include <gtest/gtest.h>

#include "editor/text/char_class.h"
#include "editor/text/lines.h"

namespace vem::editor::text {
namespace {

struct StepCase {
  const char* text;
  std::size_t from;
  std::size_t next_end;
  std::size_t prev_start;
};

TEST(Words, StepsFollowCharClassRuns) {
  const StepCase cases[] = {
      {"foo  bar", 3, 8, 0}, {"foo  bar", 8, 8, 5},
      {"foo\nbar", 3, 4, 0}, {"foo   \nbar", 3, 6, 0},
      {"a\n", 2, 2, 1},      {"a\n", 1, 2, 0},
      {"", 0, 0, 0},         {"x.,y", 1, 3, 0},
      {"  ", 0, 2, 0},       {"\u00e9t\u00e9 caf\u00e9", 0, 3, 0},
      {"ab 12_c", 3, 7, 0},  {"a  \n  b", 6, 7, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" from " << c.from);
    const Rope rope(c.text);
    EXPECT_EQ(next_word_end(rope, c.from), c.next_end);
    EXPECT_EQ(prev_word_start(rope, c.from), c.prev_start);
  }
}

struct WordAtCase {
  const char* text;
  std::size_t pos;
  std::size_t start;
  std::size_t end;
};

TEST(Words, WordAtGivesTheRunAtThePosition) {
  const WordAtCase cases[] = {
      {"foo bar", 3, 3, 4},  // the blank run
      {"foo bar", 7, 4, 7},  // the end looks back
      {"foo bar", 1, 0, 3}, {"foo bar", 99, 4, 7}, {"a\n\nb", 2, 2, 2}, {"ab\n", 3, 3, 3},
      {"ab\ncd", 2, 0, 2},  {"\nab", 0, 0, 0},     {"", 5, 0, 0},       {"x::y", 2, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" at " << c.pos);
    EXPECT_EQ(word_at(Rope(c.text), c.pos), std::make_pair(c.start, c.end));
  }
}

TEST(Words, CharClassesFollowUnicodeProperties) {
  EXPECT_EQ(char_class(U'\n'), CharClass::Newline);
  for (const char32_t c : {U' ', U'\t', U'\r', U'\u000b', U'\u00a0', U'\u2028', U'\u3000'})
    EXPECT_EQ(char_class(c), CharClass::Blank) << static_cast<unsigned>(c);
  for (const char32_t c :
       {U'a', U'Z', U'7', U'_', U'\u00e9', U'\u4e2d', U'\u0661', U'\u2167', U'\u00bd'})
    EXPECT_EQ(char_class(c), CharClass::Word) << static_cast<unsigned>(c);
  for (const char32_t c : {U'.', U'(', U'\u0000', U'\u20ac', U'\U0001F600', U'\u200b'})
    EXPECT_EQ(char_class(c), CharClass::Other) << static_cast<unsigned>(c);
}

TEST(Lines, EndsAndFirstNonBlanks) {
  const Rope rope("abc\r\n    word\n\t \nlast");
  EXPECT_EQ(line_end(rope, 0), 4u);  // the "\r" stays inside the line
  EXPECT_EQ(line_end(rope, 1), 13u);
  EXPECT_EQ(line_end(rope, 3), rope.len_chars());
  EXPECT_EQ(line_end(rope, 42), rope.len_chars());
  EXPECT_EQ(first_non_whitespace(rope, 1), 9u);
  EXPECT_EQ(first_non_whitespace(rope, 2), 16u);  // blank line: its end
  EXPECT_EQ(first_non_whitespace(rope, 9), 17u);
  EXPECT_EQ(first_non_whitespace(Rope(""), 0), 0u);
}

}  // namespace
}  // namespace vem::editor::text
