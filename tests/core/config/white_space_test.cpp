#include "core/config/white_space.h"

#include <string_view>

#include <gtest/gtest.h>

namespace vem::core::config {
namespace {

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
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

}  // namespace
}  // namespace vem::core::config
