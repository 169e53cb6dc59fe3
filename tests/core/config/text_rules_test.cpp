#include "core/config/text_rules.h"

#include <string_view>

#include <gtest/gtest.h>

namespace vem::core::config {
namespace {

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
