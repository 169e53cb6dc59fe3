#include "core/unicode/width.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::unicode {
namespace {

TEST(Width, ScalarWidths) {
  struct Case {
    char32_t c;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {U'a', 1},
      {U'~', 1},
      {U'\0', 1},  // control chars take a cell
      {U'\x1B', 1},
      {U'\x7F', 1},
      {U'\u0085', 1},  // C1 control
      {U'\u00E9', 1},
      {U'\u4E00', 2},      // CJK ideograph
      {U'\uFF21', 2},      // fullwidth A
      {U'\uAC00', 2},      // Hangul syllable
      {U'\u1100', 2},      // leading jamo
      {U'\u1161', 0},      // vowel jamo
      {U'\u11A8', 0},      // final jamo
      {U'\u115F', 2},      // leading filler: ignorable, yet two cells
      {U'\u0301', 0},      // combining acute accent
      {U'\u20E3', 0},      // enclosing keycap
      {U'\u200B', 0},      // zero width space
      {U'\u200D', 0},      // zero width joiner
      {U'\uFE0F', 0},      // variation selector 16
      {U'\U000E0100', 0},  // variation selector 17
      {U'\u00AD', 0},      // soft hyphen
      {U'\uFEFF', 0},      // byte order mark
      {U'\U0001F600', 2},  // emoji with emoji presentation
      {U'\U0001F3FD', 2},  // skin tone modifier
      {U'\u2764', 1},      // heavy black heart: text presentation by default
      {U'\U0001F1E9', 1},  // regional indicator
      {U'\U0001D11E', 1},  // musical symbol G clef
      {U'\U00020000', 2},  // CJK extension B
      {U'\uFFFD', 1},
      {char32_t{0xD800}, 1},  // no scalar: shown as U+FFFD
      {char32_t{0x110000}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scalar_width(c.c), c.width) << std::hex << static_cast<std::uint32_t>(c.c);
  }
}

TEST(Width, TabsReachTheNextStop) {
  struct Case {
    std::size_t column;
    std::size_t tab_width;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {0, 4, 4}, {1, 4, 3}, {3, 4, 1}, {4, 4, 4},
      {6, 4, 2}, {0, 0, 1}, {7, 0, 1},  // a tab width of 0 counts as 1
      {0, 1, 1}, {5, 8, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grapheme_width("\t", c.column, c.tab_width), c.width)
        << c.column << " " << c.tab_width;
  }
}

TEST(Width, GraphemeWidths) {
  struct Case {
    const char* name;
    std::string grapheme;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {"line feed", "\n", 0},
      {"carriage return", "\r", 0},
      {"crlf", "\r\n", 1},
      {"empty", "", 1},
      {"nul", std::string(1, '\0'), 1},
      {"escape", "\x1B", 1},
      {"letter", "a", 1},
      {"letter with marks", "a\xCC\x88\xCC\x81", 1},
      {"lone combining mark", "\xCC\x81", 0},
      {"lone joiner", "\xE2\x80\x8D", 0},
      {"cjk", "\xE6\xBC\xA2", 2},
      {"hangul jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 2},
      {"zwj family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 2},
      {"rainbow flag", "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88", 2},
      {"flag pair", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 2},
      {"lone regional indicator", "\xF0\x9F\x87\xA9", 1},
      {"heart", "\xE2\x9D\xA4", 1},
      {"heart with emoji presentation", "\xE2\x9D\xA4\xEF\xB8\x8F", 2},
      {"keycap", "1\xEF\xB8\x8F\xE2\x83\xA3", 2},
      {"letter with selector", "a\xEF\xB8\x8F", 1},  // no emoji: the selector adds nothing
      {"thumbs up with skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 2},
      {"pointing finger with skin tone", "\xE2\x98\x9D\xF0\x9F\x8F\xBB", 2},
      {"ill-formed bytes", "\xE2\x82", 1},
      {"ill-formed with mark", "\xE2\x82\xCC\x81", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grapheme_width(c.grapheme, 3, 4), c.width) << c.name;
  }
}

}  // namespace
}  // namespace vem::core::unicode
