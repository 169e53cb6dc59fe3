#include "core/unicode/debug_quoted.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::unicode {
namespace {

TEST(DebugQuoted, EscapesQuotesBackslashesAndControls) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"l1\nl2\r\tx", "\"l1\\nl2\\r\\tx\""},
      {std::string("n\0l", 3), "\"n\\0l\""},
      {"\x07\x1b\x7f", "\"\\u{7}\\u{1b}\\u{7f}\""},
      {"caf\xC3\xA9 \xFF", "\"caf\xC3\xA9 \xFF\""},  // other bytes stay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(debug_quoted(c.text), c.quoted) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace vem::core::unicode
