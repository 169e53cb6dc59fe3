#include "core/encoding/file_text.h"

#include <gtest/gtest.h>

namespace vem::core::encoding {
namespace {

struct DecodeCase {
  std::string name;
  std::string bytes;
  std::optional<TextEncoding> requested;
  std::string text;
  TextEncoding encoding;
  bool bom;
  bool fallback;
};

TEST(DecodeFile, MarksUtf8FirstAndTheFallback) {
  using E = TextEncoding;
  const std::vector<DecodeCase> cases = {
      {"utf8 mark",
       "\xEF\xBB\xBF"
       "a",
       std::nullopt, "a", E::Utf8, true, false},
      {"utf16le mark", std::string("\xFF\xFE\x61\x00", 4), std::nullopt, "a", E::Utf16Le, true,
       false},
      {"utf16be mark", std::string("\xFE\xFF\x00\x61", 4), std::nullopt, "a", E::Utf16Be, true,
       false},
      {"only a mark", "\xEF\xBB\xBF", std::nullopt, "", E::Utf8, true, false},
      {"plain utf8", "h\xC3\xA9", std::nullopt, "h\xC3\xA9", E::Utf8, false, false},
      {"invalid utf8", "\xC3\x28", std::nullopt, "\xC3\x83(", E::Windows1252, false, true},
      {"half a utf8 mark", "\xEF\xBB", std::nullopt, "\xC3\xAF\xC2\xBB", E::Windows1252, false,
       true},
      {"empty", "", std::nullopt, "", E::Utf8, false, false},
      {"own mark removed", "\xFF\xFE", E::Utf16Le, "", E::Utf16Le, true, false},
      {"other mark is content",
       "\xEF\xBB\xBF"
       "a",
       E::Utf16Le, "\xEB\xAF\xAF\xE6\x86\xBF", E::Utf16Le, false, false},
      {"other utf16 mark is content", std::string("\xFF\xFE\x00\x61", 4), E::Utf16Be,
       "\xEF\xBF\xBE"
       "a",
       E::Utf16Be, false, false},
      {"utf8 mark as windows-1252", "\xEF\xBB\xBF", E::Windows1252, "\xC3\xAF\xC2\xBB\xC2\xBF",
       E::Windows1252, false, false},
      {"requested utf8 mark",
       "\xEF\xBB\xBF"
       "a",
       E::Utf8, "a", E::Utf8, true, false},
      {"requested latin-1", "\x80\xFF", E::Iso8859_1, "\xC2\x80\xC3\xBF", E::Iso8859_1, false,
       false},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = decode_file(c.bytes, c.requested);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, c.text);
    EXPECT_EQ(decoded->encoding, c.encoding);
    EXPECT_EQ(decoded->bom, c.bom);
    EXPECT_EQ(decoded->fallback, c.fallback);
  }
}

TEST(DecodeFile, EmptyContentInEveryRequestedEncoding) {
  for (const TextEncoding encoding : TextEncoding::all()) {
    const auto decoded = decode_file("", encoding);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "");
    EXPECT_EQ(decoded->encoding, encoding);
    EXPECT_FALSE(decoded->bom);
    EXPECT_FALSE(decoded->fallback);
  }
}

TEST(DecodeFile, FailuresCountFromAfterTheMarkAndNeverFallBack) {
  using E = TextEncoding;
  struct Case {
    std::string bytes;
    std::optional<TextEncoding> requested;
    std::size_t offset;
  };
  const std::vector<Case> cases = {
      {"\xFF\xFE\x61", std::nullopt, 0},                      // one byte after the mark
      {std::string("\xFF\xFE\x00\xD8", 4), std::nullopt, 0},  // unpaired high surrogate
      {"\xEF\xBB\xBF"
       "ab\xFF",
       std::nullopt, 2},  // no fallback after a mark
      {"ab\xC3\x28", E::Utf8, 2},
      {"\xEF\xBB\xBF\xC3", E::Utf8, 0},
      {std::string("\x00\x61\x00", 3), E::Utf16Be, 2},
  };
  for (const Case& c : cases) {
    const auto decoded = decode_file(c.bytes, c.requested);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), DecodeError{c.offset});
  }
}

TEST(EncodeFile, MarkOnlyForTheUnicodeEncodings) {
  using E = TextEncoding;
  EXPECT_EQ(encode_file("a", E::Utf16Be, true), std::string("\xFE\xFF\x00\x61", 4));
  EXPECT_EQ(encode_file("a", E::Utf16Le, true), std::string("\xFF\xFE\x61\x00", 4));
  EXPECT_EQ(encode_file("a", E::Utf8, true),
            "\xEF\xBB\xBF"
            "a");
  EXPECT_EQ(encode_file("a", E::Utf8, false), "a");
  EXPECT_EQ(encode_file("a", E::Iso8859_1, true), "a");
  EXPECT_EQ(encode_file("a", E::Windows1252, true), "a");
  EXPECT_EQ(encode_file("a\xE2\x82\xAC", E::Windows1252, false), "a\x80");
  EXPECT_EQ(encode_file("", E::Utf16Le, true), "\xFF\xFE");
}

TEST(EncodeFile, FailureCarriesTheCharacterAndEncoding) {
  const auto encoded = encode_file("a\xE2\x82\xAC", TextEncoding::Iso8859_1, true);
  ASSERT_FALSE(encoded);
  EXPECT_EQ(encoded.error(), (EncodeError{0x20AC, TextEncoding::Iso8859_1}));
}

TEST(EncodeFile, SavedBytesReadBackTheSame) {
  const std::string text = "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D";
  for (const TextEncoding encoding : TextEncoding::all()) {
    if (encoding == TextEncoding::Iso8859_1) continue;  // has no curly quotes
    for (const bool bom : {false, true}) {
      const auto bytes = encode_file(text, encoding, bom);
      ASSERT_TRUE(bytes) << encoding.label();
      const auto decoded = decode_file(*bytes, encoding);
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->text, text);
      EXPECT_EQ(decoded->bom, bom && !encoding.bom().empty());
    }
  }
}

}  // namespace
}  // namespace vem::core::encoding
