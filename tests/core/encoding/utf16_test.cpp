#include <gtest/gtest.h>

#include "core/encoding/text_encoding.h"

namespace vem::core::encoding {

namespace {

// Writes 16-bit units in the encoding's byte order.
std::string units(TextEncoding encoding, const std::vector<std::uint16_t>& values) {
  std::string out;
  for (const std::uint16_t unit : values) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    if (encoding == TextEncoding::Utf16Le) {
      out += {low, high};
    } else {
      out += {high, low};
    }
  }
  return out;
}

// Parameterised by label, so that test names and listings read plainly.
class Utf16 : public testing::TestWithParam<std::string_view> {
 protected:
  TextEncoding encoding() const { return TextEncoding::from_label(GetParam()).value(); }
};

TEST_P(Utf16, DecodesUnitsAndSurrogatePairs) {
  const TextEncoding encoding = this->encoding();
  EXPECT_EQ(encoding.decode(""), "");
  EXPECT_EQ(encoding.decode(units(encoding, {'a', 0xE9, 0x20AC})), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(encoding.decode(units(encoding, {0xD83D, 0xDE00, 'b'})),
            "\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(encoding.decode(units(encoding, {0xDBFF, 0xDFFF})), "\xF4\x8F\xBF\xBF");
  // A leading mark is content to the strict decoder.
  EXPECT_EQ(encoding.decode(units(encoding, {0xFEFF, 'a'})),
            "\xEF\xBB\xBF"
            "a");
}

TEST_P(Utf16, OddLengthFailsAtTheLastByte) {
  const TextEncoding encoding = this->encoding();
  EXPECT_EQ(encoding.decode("a").error(), DecodeError{0});
  EXPECT_EQ(encoding.decode(units(encoding, {'a', 'b'}) + "c").error(), DecodeError{4});
  // The odd count is found before an unpaired surrogate earlier on.
  EXPECT_EQ(encoding.decode(units(encoding, {0xDC00}) + "c").error(), DecodeError{2});
}

TEST_P(Utf16, UnpairedSurrogatesFailAtTheirUnit) {
  const TextEncoding encoding = this->encoding();
  struct Case {
    std::vector<std::uint16_t> units;
    std::size_t offset;
  };
  const std::vector<Case> cases = {
      {{0xDC00}, 0},                       // low surrogate alone
      {{'a', 0xDFFF, 'b'}, 2},             // low surrogate alone, inside
      {{'a', 0xDE00, 0xD83D}, 2},          // low before high: the low one fails first
      {{'a', 'b', 0xD83D}, 4},             // high surrogate at the very end
      {{0xD83D, 'x'}, 0},                  // high surrogate followed by a plain unit
      {{'a', 0xD800, 0xD800, 0xDC00}, 2},  // high followed by another high
  };
  for (const Case& c : cases) {
    const auto decoded = encoding.decode(units(encoding, c.units));
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), DecodeError{c.offset});
  }
}

TEST_P(Utf16, EncodesInItsByteOrderWithoutAMark) {
  const TextEncoding encoding = this->encoding();
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(encoding.encode(text), units(encoding, {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(encoding.decode(*encoding.encode(text)), text);
  EXPECT_EQ(encoding.encode(""), "");
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16, testing::Values("UTF-16 LE", "UTF-16 BE"),
                         [](const auto& info) {
                           return info.param.substr(7) == "LE" ? "LE" : "BE";
                         });

TEST(Utf16, ByteOrderDecidesTheUnit) {
  EXPECT_EQ(TextEncoding(TextEncoding::Utf16Le).decode(std::string("\x61\x00", 2)), "a");
  EXPECT_EQ(TextEncoding(TextEncoding::Utf16Be).decode(std::string("\x00\x61", 2)), "a");
  EXPECT_EQ(TextEncoding(TextEncoding::Utf16Be).encode("a"), std::string("\x00\x61", 2));
}

}  // namespace
}  // namespace vem::core::encoding
