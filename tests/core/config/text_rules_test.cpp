#include "core/config/text_rules.h"

#include <string_view>

#include <gtest/gtest.h>

namespace vem::core::config {
namespace {

TEST(TextRules, TrimsUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\r\n\v\f", ""},
      {"\u0085a\u00A0", "a"},
      {"\u1680\u2000\u200A a b \u2028\u2029\u202F\u205F\u3000", "a b"},
      {"\u200Bzero width\u200B", "\u200Bzero width\u200B"},  // no White_Space
      {" \xFF ", "\xFF"},                                    // ill-formed bytes stay
      {" \xE3\x80", "\xE3\x80"},                             // a cut-off U+3000 is no space
      {"\xC2\xA0\xC2", "\xC2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_white_space(c.in), c.out) << c.in;
  }
}

TEST(TextRules, ControlCharactersAreTheC0AndC1Ranges) {
  struct Case {
    std::string_view text;
    bool control;
  };
  const Case cases[] = {
      {"plain text", false},
      {std::string_view("a\0b", 3), true},
      {"tab\there", true},
      {"line\n", true},
      {"\x1F", true},
      {"\x7F", true},
      {"\u0080", true},
      {"\u009F", true},
      {"\u00A0 no-break space", false},
      {"\u2028", false},
      {"\xC2", false},  // a cut-off lead byte is no character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(has_control_character(c.text), c.control) << c.text;
  }
}

}  // namespace
}  // namespace vem::core::config
