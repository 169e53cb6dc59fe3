#include "core/run/model/visible.h"

#include <gtest/gtest.h>

namespace vem::core::run::model {
namespace {

TEST(Visible, EscapesControlAndInvisibleFormattingCharacters) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"a\u202Eb", "a\\u{202e}b"},
      {"plain text: ls -la ~/x", "plain text: ls -la ~/x"},
      {"\t", "\\u{9}"},
      {"\x1b[2Jrm", "\\u{1b}[2Jrm"},
      {"a\u200Bb", "a\\u{200b}b"},
      {"\u2066x\u2069", "\\u{2066}x\\u{2069}"},
      {"\xC2\x85", "\\u{85}"},
      {"\xEF\xBB\xBFx", "\\u{feff}x"},
      {"\xF3\xA0\x80\x81", "\\u{e0001}"},
      {"a\nb", "a\\u{a}b"},
      {"\u00e9t\u00e9 \u65e5", "\u00e9t\u00e9 \u65e5"},
      {std::string("bad\xFF") + "byte", "bad\uFFFDbyte"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(visible(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace vem::core::run::model
