#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/diff/diff.h"
#include "editor/diff/printers.h"
#include "editor/support/utf8_chars.h"

namespace vem::editor::diff {
namespace {

using namespace std::chrono_literals;

struct WordCase {
  const char* name;
  std::string old_text;
  std::string new_text;
  std::vector<Range> deleted;
  std::vector<Range> inserted;
};

TEST(DiffWords, KnownCases) {
  const std::vector<WordCase> cases = {
      {"both empty", "", "", {}, {}},
      {"equal", "same words", "same words", {}, {}},
      {"one word changed", "a b", "a c", {{2, 3}}, {{2, 3}}},
      {"wider gap", "one two", "one  two", {{3, 4}}, {{3, 5}}},
      {"word and its space join", "a b c", "a c", {{2, 4}}, {}},
      {"two changes stay apart",
       "x foo y bar z",
       "x baz y qux z",
       {{2, 5}, {8, 11}},
       {{2, 5}, {8, 11}}},
      {"positions count chars", "é ü b", "é ü ñ", {{4, 5}}, {{4, 5}}},
      {"ideographic space separates words", "a\u3000b", "a b", {{1, 2}}, {{1, 2}}},
      {"no-break space separates words", "a\u00a0b", "a\u00a0c", {{2, 3}}, {{2, 3}}},
      {"a stray byte is no white space",
       "a\xa0"
       "b",
       "a\xa0"
       "c",
       {{0, 3}},
       {{0, 3}}},
      {"line break is white space", "a\nb", "a\nc", {{2, 3}}, {{2, 3}}},
      {"from nothing", "", "new text", {}, {{0, 8}}},
  };
  for (const WordCase& c : cases) {
    const WordChanges changes = diff_words(c.old_text, c.new_text, 1h);
    EXPECT_EQ(changes.deleted, c.deleted) << c.name;
    EXPECT_EQ(changes.inserted, c.inserted) << c.name;
  }
}

// Splits UTF-8 text into one string per char.

std::string join(const std::vector<std::string>& chars, std::size_t start, std::size_t end) {
  std::string text;
  for (std::size_t i = start; i < end; ++i)
    text += chars.at(i);
  return text;
}

// What is left of a text once the given ranges are taken out.
std::string without(const std::string& text, const std::vector<Range>& ranges) {
  const std::vector<std::string> chars = fixtures::utf8_chars_of(text);
  std::string kept;
  std::size_t pos = 0;
  for (const Range& range : ranges) {
    EXPECT_LE(pos, range.start);
    EXPECT_LT(range.start, range.end);
    kept += join(chars, pos, range.start);
    pos = range.end;
  }
  return kept + join(chars, pos, chars.size());
}

// Taking the deleted words out of the old text and the inserted words out of
// the new one leaves the same text, with or without the deadline.
TEST(DiffWords, RandomTextsLeaveTheSameCommonText) {
  static const std::vector<std::string> kWords = {"foo", "bar", "é", "日本", " ", "  ", "\t", "\n"};
  std::mt19937 rng(3118);
  const auto random_text = [&] {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 25)(rng);
    for (int i = 0; i < count; ++i) {
      text += kWords[std::uniform_int_distribution<std::size_t>(0, kWords.size() - 1)(rng)];
    }
    return text;
  };
  for (int round = 0; round < 500; ++round) {
    const std::string old_text = random_text();
    const std::string new_text = random_text();
    SCOPED_TRACE("round " + std::to_string(round));
    for (const Clock::duration limit : {Clock::duration(1h), Clock::duration(0)}) {
      const WordChanges changes = diff_words(old_text, new_text, limit);
      EXPECT_EQ(without(old_text, changes.deleted), without(new_text, changes.inserted));
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vem::editor::diff
