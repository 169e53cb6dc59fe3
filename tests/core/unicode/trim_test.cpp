#include "core/unicode/trim.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::unicode {
namespace {

TEST(Trim, RemovesWhiteSpaceAtBothEnds) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abc", "abc"},
      {"  a b \t", "a b"},
      {" \t\r\n\v\f", ""},
      {"\xE3\x80\x80x\xC2\xA0", "x"},        // ideographic space, no-break space
      {"\xC2\x85name\xE2\x80\xA9", "name"},  // next line, paragraph separator
      {"\xE2\x80\x8B x", "\xE2\x80\x8B x"},  // zero width space is no white space
      {" \xFF ", "\xFF"},                    // ill-formed bytes stay
      {"\xE2\x80\x83\xE2\x80\x83", ""},      // em spaces
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace vem::core::unicode
