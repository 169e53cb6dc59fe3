#include <gtest/gtest.h>

#include "core/encoding/text_encoding.h"
#include "core/encoding/unencodable_error.h"
#include "core/unicode/utf8.h"

namespace vem::core::encoding {
namespace {

std::string utf8_of(char32_t c) {
  std::string out;
  unicode::append_utf8(out, c);
  return out;
}

struct HighByte {
  unsigned char byte;
  char32_t character;
};

// Bytes 0x80 to 0x9F of the WHATWG index of Windows-1252; the five it leaves
// empty are the C1 controls of the same number.
const HighByte kWindows1252High[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

TEST(Windows1252, EveryByteFrom80To9FBothWays) {
  const TextEncoding encoding = TextEncoding::Windows1252;
  ASSERT_EQ(std::size(kWindows1252High), 32u);
  for (const HighByte& entry : kWindows1252High) {
    const std::string byte(1, static_cast<char>(entry.byte));
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{entry.byte});
    EXPECT_EQ(encoding.decode(byte), utf8_of(entry.character));
    EXPECT_EQ(encoding.encode(utf8_of(entry.character)), byte);
  }
}

TEST(Windows1252, AsciiAndLatin1RangesAreTheirOwnNumbers) {
  const TextEncoding encoding = TextEncoding::Windows1252;
  std::string all_bytes;
  for (int b = 0; b < 256; ++b)
    all_bytes.push_back(static_cast<char>(b));
  const auto text = encoding.decode(all_bytes);
  ASSERT_TRUE(text);
  std::size_t pos = 0;
  for (int b = 0; b < 256; ++b) {
    const unicode::DecodedScalar c = unicode::decode_utf8(*text, pos);
    pos += c.length;
    if (b < 0x80 || b >= 0xA0) {
      EXPECT_EQ(c.scalar, static_cast<char32_t>(b)) << b;
    }
  }
  EXPECT_EQ(pos, text->size());
  EXPECT_EQ(encoding.encode(*text), all_bytes);
}

TEST(Windows1252, UnmappableCharactersFailWithTheFirstInTextOrder) {
  const TextEncoding encoding = TextEncoding::Windows1252;
  struct Case {
    std::string text;
    char32_t character;
  };
  const std::vector<Case> cases = {
      {"\xC2\x80", 0x80},  // C1 controls the table gives a character
      {"\xC2\x9F", 0x9F},
      {"\xC4\x80", 0x100},
      {"a\xE2\x89\xA0\xE2\x82\xAC", 0x2260},  // stops at the first, not at the euro sign
      {"\xF0\x9F\x98\x80", 0x1F600},
  };
  for (const Case& c : cases) {
    const auto encoded = encoding.encode(c.text);
    ASSERT_FALSE(encoded) << c.text;
    EXPECT_EQ(encoded.error(), (EncodeError{c.character, TextEncoding::Windows1252}));
  }
  EXPECT_EQ(encoding.encode("a\xE2\x82\xAC"), "a\x80");
}

TEST(Iso88591, EveryByteIsTheCharacterOfItsNumber) {
  const TextEncoding encoding = TextEncoding::Iso8859_1;
  std::string all_bytes;
  for (int b = 0; b < 256; ++b)
    all_bytes.push_back(static_cast<char>(b));
  const auto text = encoding.decode(all_bytes);
  ASSERT_TRUE(text);
  std::size_t pos = 0;
  for (int b = 0; b < 256; ++b) {
    const unicode::DecodedScalar c = unicode::decode_utf8(*text, pos);
    pos += c.length;
    EXPECT_EQ(c.scalar, static_cast<char32_t>(b));
  }
  EXPECT_EQ(encoding.encode(*text), all_bytes);
}

TEST(Iso88591, CharactersFromU0100FailWithTheFirst) {
  const auto encoded = TextEncoding(TextEncoding::Iso8859_1).encode("a\xE2\x82\xAC\xC4\x80");
  ASSERT_FALSE(encoded);
  EXPECT_EQ(encoded.error(), (EncodeError{0x20AC, TextEncoding::Iso8859_1}));
  EXPECT_EQ(TextEncoding(TextEncoding::Iso8859_1).encode("\xC3\xBF").value(), "\xFF");
}

TEST(UnencodableError, NamesEncodingCharacterAndCodePoint) {
  struct Case {
    EncodeError error;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{0x20AC, TextEncoding::Iso8859_1},
       "ISO-8859-1 cannot represent the character '\xE2\x82\xAC' (U+20AC)"},
      {{0x2260, TextEncoding::Windows1252},
       "Windows-1252 cannot represent the character '\xE2\x89\xA0' (U+2260)"},
      {{0x1F600, TextEncoding::Windows1252},
       "Windows-1252 cannot represent the character '\xF0\x9F\x98\x80' (U+1F600)"},
      // Characters that would not show are written as escapes.
      {{0x80, TextEncoding::Windows1252},
       "Windows-1252 cannot represent the character '\\u{80}' (U+0080)"},
      {{0x200B, TextEncoding::Iso8859_1},
       "ISO-8859-1 cannot represent the character '\\u{200b}' (U+200B)"},
      {{0x3000, TextEncoding::Iso8859_1},
       "ISO-8859-1 cannot represent the character '\\u{3000}' (U+3000)"},
      {{0x301, TextEncoding::Iso8859_1},
       "ISO-8859-1 cannot represent the character '\\u{301}' (U+0301)"},
      {{0xE000, TextEncoding::Windows1252},
       "Windows-1252 cannot represent the character '\\u{e000}' (U+E000)"},
      {{0x2028, TextEncoding::Windows1252},
       "Windows-1252 cannot represent the character '\\u{2028}' (U+2028)"},
  };
  for (const Case& c : cases) {
    const CoreError error = unencodable_error(c.error);
    EXPECT_TRUE(error.is<CoreError::Message>());
    EXPECT_EQ(error.to_string(), c.text);
  }
}

}  // namespace
}  // namespace vem::core::encoding
