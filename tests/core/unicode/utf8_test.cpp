#include "core/unicode/utf8.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::unicode {
namespace {

struct DecodeCase {
  std::string text;
  std::size_t offset;
  char32_t scalar;
  std::size_t length;
};

TEST(Utf8, DecodesScalarsAndReadsIllFormedBytesAsMaximalSubparts) {
  const std::vector<DecodeCase> cases = {
      {"A", 0, U'A', 1},
      {"\xC3\xA9", 0, U'\u00E9', 2},
      {"x\xE2\x82\xAC", 1, U'\u20AC', 3},
      {"\xF0\x9F\x98\x80", 0, U'\U0001F600', 4},
      {"\xEF\xBF\xBD", 0, kReplacementChar, 3},  // a real U+FFFD
      {"\x80", 0, kReplacementChar, 1},          // lone continuation byte
      {"\xE2\x82", 0, kReplacementChar, 2},      // truncated at the end
      {"\xE2\x82"
       "A",
       0, kReplacementChar, 2},                      // truncated before ASCII
      {"\xF0\x9F\x98", 0, kReplacementChar, 3},      // three of four bytes
      {"\xC0\x80", 0, kReplacementChar, 1},          // overlong: C0 never leads
      {"\xE0\x80\x80", 0, kReplacementChar, 1},      // overlong three-byte form
      {"\xED\xA0\x80", 0, kReplacementChar, 1},      // encoded surrogate
      {"\xF4\x90\x80\x80", 0, kReplacementChar, 1},  // above U+10FFFF
      {"\xFF", 0, kReplacementChar, 1},
      {"\xC3\xA9", 1, kReplacementChar, 1},  // starting on a continuation byte
      {"ab", 2, kReplacementChar, 0},        // at the end
      {"", 5, kReplacementChar, 0},
  };
  for (const DecodeCase& c : cases) {
    const DecodedScalar decoded = decode_utf8(c.text, c.offset);
    EXPECT_EQ(decoded.scalar, c.scalar) << c.text << " @" << c.offset;
    EXPECT_EQ(decoded.length, c.length) << c.text << " @" << c.offset;
  }
}

std::string random_bytes(std::mt19937& random, std::size_t size) {
  // Mostly bytes that take part in multi-byte sequences, so that valid,
  // truncated and ill-formed sequences all turn up.
  static const std::vector<std::uint8_t> bytes = {'a',  ' ',  0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                                  0xC0, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0,
                                                  0xF1, 0xF4, 0xF5, 0xFF, 0x82, 0x98, 0xBD, 0x81};
  std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < size; ++i)
    text.push_back(static_cast<char>(bytes[pick(random)]));
  return text;
}

// Where forward decoding puts scalar starts, the reference for everything else.
std::vector<std::size_t> starts_of(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t offset = 0; offset < text.size(); offset += decode_utf8(text, offset).length) {
    starts.push_back(offset);
  }
  return starts;
}

TEST(Utf8, OffsetFunctionsAgreeWithForwardDecodingOnArbitraryBytes) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    const std::string text = random_bytes(random, 1 + round % 23);
    const std::vector<std::size_t> starts = starts_of(text);
    ASSERT_EQ(scalar_count(text), starts.size()) << testing::PrintToString(text);
    for (std::size_t i = 0; i <= starts.size() + 1; ++i) {
      const std::size_t expected = i < starts.size() ? starts[i] : text.size();
      EXPECT_EQ(byte_offset_of_scalar(text, i), expected) << testing::PrintToString(text);
    }
    std::size_t index = 0;
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
      while (index + 1 < starts.size() && starts[index + 1] <= offset)
        ++index;
      const bool past = offset >= text.size();
      EXPECT_EQ(scalar_start(text, offset), past ? text.size() : starts[index])
          << testing::PrintToString(text) << " @" << offset;
      EXPECT_EQ(scalar_index_of_byte(text, offset), past ? starts.size() : index)
          << testing::PrintToString(text) << " @" << offset;
    }
  }
}

TEST(Utf8, CountsAndOffsetsOfAMixedText) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a, e acute, grinning face, z
  EXPECT_EQ(scalar_count(text), 4u);
  EXPECT_EQ(byte_offset_of_scalar(text, 2), 3u);
  EXPECT_EQ(byte_offset_of_scalar(text, 3), 7u);
  EXPECT_EQ(byte_offset_of_scalar(text, 9), text.size());
  EXPECT_EQ(scalar_index_of_byte(text, 5), 2u);  // inside the emoji
  EXPECT_EQ(scalar_index_of_byte(text, 7), 3u);
  EXPECT_EQ(scalar_count(""), 0u);
  EXPECT_EQ(byte_offset_of_scalar("", 0), 0u);
  EXPECT_EQ(scalar_index_of_byte("", 3), 0u);
  EXPECT_EQ(scalar_start("", 0), 0u);
}

TEST(Utf8, ValidityAndRepair) {
  struct Case {
    std::string text;
    bool valid;
    std::string repaired;
  };
  const std::vector<Case> cases = {
      {"", true, ""},
      {"plain", true, "plain"},
      {"\xF0\x9F\x98\x80\xEF\xBF\xBD", true, "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
      {"a\xE2\x82"
       "b",
       false,
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"end\xF0\x9F\x98", false, "end\xEF\xBF\xBD"},
      {"\xC3\x28\xFF", false, "\xEF\xBF\xBD(\xEF\xBF\xBD"},
      {std::string(20, 'x') + "\x80", false, std::string(20, 'x') + "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.text), c.valid) << testing::PrintToString(c.text);
    EXPECT_EQ(to_valid_utf8(c.text), c.repaired) << testing::PrintToString(c.text);
  }
}

TEST(Utf8, ValidPrefixStopsAtTheFirstIllFormedSequence) {
  struct Case {
    std::string text;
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
    EXPECT_EQ(valid_utf8_prefix(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8, EncodesScalarsAndReplacesOtherValues) {
  struct Case {
    char32_t value;
    std::string encoded;
  };
  const std::vector<Case> cases = {
      {U'\0', std::string(1, '\0')},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
      {char32_t{0xD800}, "\xEF\xBF\xBD"},
      {char32_t{0xDFFF}, "\xEF\xBF\xBD"},
      {char32_t{0x110000}, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    append_utf8(out, c.value);
    EXPECT_EQ(out, "<" + c.encoded) << std::hex << static_cast<std::uint32_t>(c.value);
    if (is_scalar_value(c.value)) {
      const DecodedScalar decoded = decode_utf8(c.encoded, 0);
      EXPECT_EQ(decoded.scalar, c.value);
      EXPECT_EQ(decoded.length, c.encoded.size());
    }
  }
}

}  // namespace
}  // namespace vem::core::unicode
