#include "core/encoding/utf8.h"

#include <gtest/gtest.h>

namespace vem::core::encoding {
namespace {

TEST(Utf8, ValidPrefixStopsAtTheFirstIllFormedSequence) {
  struct Case {
    std::string bytes;
    std::size_t valid;
  };
  const std::string ascii(40, 'x');  // long enough for the sixteen-byte skip
  const std::vector<Case> cases = {
      {"", 0},
      {ascii, 40},
      {ascii + "\xC3\xA9" + ascii, 82},
      {ascii + "\x80" + ascii, 40},
      {"\xC0\x80", 0},          // overlong
      {"a\xE0\x80\x80", 1},     // overlong
      {"ab\xED\xA0\x80", 2},    // surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\xF0\x9F\x98\x80", 4},
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\xEF\xBF\xBF", 3},      // U+FFFF
      {"ok\xE2\x82", 2},        // truncated at the end
      {"\xE2\x82\xAC\xE2", 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(valid_utf8_prefix(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, LossyReplacesEachMaximalSubpart) {
  EXPECT_EQ(utf8_lossy("plain \xC3\xA9"), "plain \xC3\xA9");
  EXPECT_EQ(utf8_lossy("a\xF0\x9F\x98"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(utf8_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(utf8_lossy("\xC3\x28\xFF"), "\xEF\xBF\xBD(\xEF\xBF\xBD");
  EXPECT_EQ(utf8_lossy("x\xE2\x82"), "x\xEF\xBF\xBD");
}

TEST(Utf8, AppendAndReadBack) {
  for (const char32_t c :
       {U'\0', U'a', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string text;
    append_utf8(text, c);
    std::size_t pos = 0;
    EXPECT_EQ(next_char(text, pos), c);
    EXPECT_EQ(pos, text.size());
  }
}

TEST(Utf8, FloorCharBoundary) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC";  // a é €
  EXPECT_EQ(floor_char_boundary(text, 0), 0u);
  EXPECT_EQ(floor_char_boundary(text, 2), 1u);
  EXPECT_EQ(floor_char_boundary(text, 3), 3u);
  EXPECT_EQ(floor_char_boundary(text, 5), 3u);
  EXPECT_EQ(floor_char_boundary(text, 99), text.size());
}

}  // namespace
}  // namespace vem::core::encoding
