#include "core/unicode/properties.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::unicode {
namespace {

struct Case {
  char32_t c;
  bool white_space;
  bool alphabetic;
  bool numeric;
  bool word;
  bool control;
};

TEST(Properties, ClassesOfKeyChars) {
  const std::vector<Case> cases = {
      //  char          space  alpha  num    word   control
      {U' ', true, false, false, false, false},
      {U'\t', true, false, false, false, true},
      {U'\n', true, false, false, false, true},
      {U'\v', true, false, false, false, true},
      {U'\r', true, false, false, false, true},
      {U'\u0085', true, false, false, false, true},
      {U'\u00A0', true, false, false, false, false},
      {U'\u1680', true, false, false, false, false},
      {U'\u2007', true, false, false, false, false},
      {U'\u2028', true, false, false, false, false},
      {U'\u202F', true, false, false, false, false},
      {U'\u3000', true, false, false, false, false},
      {U'\u200B', false, false, false, false, false},  // zero width space: no White_Space
      {U'\0', false, false, false, false, true},
      {U'\x7F', false, false, false, false, true},
      {U'\u009F', false, false, false, false, true},
      {U'\u00A1', false, false, false, false, false},
      {U'a', false, true, false, true, false},
      {U'Z', false, true, false, true, false},
      {U'_', false, false, false, true, false},
      {U'$', false, false, false, false, false},
      {U'-', false, false, false, false, false},
      {U'7', false, false, true, true, false},
      {U'\u0663', false, false, true, true, false},  // Arabic-Indic three (Nd)
      {U'\u2163', false, true, true, true, false},   // Roman numeral four (Nl)
      {U'\u00BD', false, false, true, true, false},  // one half (No)
      {U'\u00B2', false, false, true, true, false},  // superscript two (No)
      {U'\u00E9', false, true, false, true, false},
      {U'\u0301', false, false, false, false, false},  // combining acute: Mn, not Alphabetic
      {U'\u0345', false, true, false, true, false},    // combining ypogegrammeni: Alphabetic
      {U'\u4E00', false, true, false, true, false},
      {U'\uAC00', false, true, false, true, false},
      {U'\U0001F600', false, false, false, false, false},
      {U'\U0001D400', false, true, false, true, false},  // mathematical bold A
      {char32_t{0xD800}, false, false, false, false, false},
      {char32_t{0x110000}, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const auto at = static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(is_white_space(c.c), c.white_space) << std::hex << at;
    EXPECT_EQ(is_alphabetic(c.c), c.alphabetic) << std::hex << at;
    EXPECT_EQ(is_numeric(c.c), c.numeric) << std::hex << at;
    EXPECT_EQ(is_word_char(c.c), c.word) << std::hex << at;
    EXPECT_EQ(is_control_char(c.c), c.control) << std::hex << at;
  }
}

}  // namespace
}  // namespace vem::core::unicode
