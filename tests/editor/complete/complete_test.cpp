#include "editor/complete/complete.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/unicode/utf8.h"

namespace vem::editor::complete {
namespace {

using Words = std::vector<std::string>;

// The words for a text with the cursor marked "|", the prefix being the word
// that ends at the cursor.
Words complete_at(std::string marked) {
  const std::size_t bar = marked.find('|');
  marked.erase(bar, 1);
  const text::Rope rope(marked);
  const std::size_t cursor = core::unicode::scalar_count(std::string_view(marked).substr(0, bar));
  const std::string prefix = rope.substr(word_start(rope, cursor), cursor);
  return words(rope, prefix, cursor);
}

TEST(Complete, WordStart) {
  const text::Rope rope("ab x.$fo_1 é");
  EXPECT_EQ(word_start(rope, 0), 0u);
  EXPECT_EQ(word_start(rope, 2), 0u);
  EXPECT_EQ(word_start(rope, 3), 3u);   // after a blank: the cursor itself
  EXPECT_EQ(word_start(rope, 10), 5u);  // "$" belongs to the word
  EXPECT_EQ(word_start(rope, 99), 11u);
}

TEST(Complete, Candidates) {
  struct Case {
    const char* name;
    const char* text;
    Words expected;
  };
  const Case cases[] = {
      {"same case first, then the nearest", "Foolish fo|\n\n\nfootball", {"football", "Foolish"}},
      {"listed once at its nearer occurrence", "alpha alps al| alpha", {"alpha", "alps"}},
      {"no word as short as the prefix, under the cursor or after a digit",
       "ab abc 1abc _abc ab|cdef",
       {"abc"}},
      {"equal distances by bytes", "abd  |  abc", {"abc", "abd"}},
      {"a dollar sign is part of a word", "$foo $food $fo|", {"$food", "$foo"}},
      {"Unicode case", "ÉCOLE école Straße é|", {"école", "ÉCOLE"}},
      {"Unicode lower-casing of the prefix", "straße Straßen STR|", {"Straßen", "straße"}},
      {"an empty prefix takes every word", "b |a", {"b"}},
      {"nothing to propose", "|", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(complete_at(c.text), c.expected);
  }
}

TEST(Complete, KeepsTheFiftyBest) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "w" + std::to_string(100 + i) + " ";
  const Words found = complete_at(text + "w|");
  ASSERT_EQ(found.size(), kMaxWords);
  EXPECT_EQ(found.front(), "w159");
  EXPECT_EQ(found.back(), "w110");
}

TEST(Complete, StaysWithinFiveThousandLines) {
  EXPECT_EQ(complete_at("ab|" + std::string(5000, '\n') + "abcd"), Words{"abcd"});
  EXPECT_EQ(complete_at("ab|" + std::string(5001, '\n') + "abcd"), Words{});
  EXPECT_EQ(complete_at("abcd" + std::string(5000, '\n') + "ab|"), Words{"abcd"});
  EXPECT_EQ(complete_at("abcd" + std::string(5001, '\n') + "ab|"), Words{});
}

TEST(Complete, StaysWithinFourHundredThousandChars) {
  constexpr std::size_t kReach = 400000;
  // After the cursor at 2 the window ends at 400002: abcde ends at 399998,
  // abcdefgh runs from 399999 past the window's end.
  const std::string after = "ab " + std::string(kReach - 10, ' ') + "abcde abcdefgh";
  EXPECT_EQ(words(text::Rope(after), "ab", 2), Words{"abcde"});

  // Before a cursor at the text's end, the window starts `blanks` - 399984
  // chars into the text.
  const auto before = [](std::size_t blanks) {
    const std::string text = "abcdefgh abcde" + std::string(blanks, ' ') + "ab";
    return words(text::Rope(text), "ab", text.size());
  };
  EXPECT_EQ(before(kReach - 16), (Words{"abcde", "abcdefgh"}));  // from 0: nothing cut
  EXPECT_EQ(before(kReach - 15), Words{"abcde"});                // from 1: abcdefgh is cut
  EXPECT_EQ(before(kReach - 12), Words{"abcde"});
}

}  // namespace
}  // namespace vem::editor::complete
