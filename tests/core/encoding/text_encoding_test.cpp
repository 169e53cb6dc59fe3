#include "core/encoding/text_encoding.h"

#include <gtest/gtest.h>

namespace vem::core::encoding {
namespace {

TEST(TextEncoding, LabelsRoundTripInPickerOrder) {
  const std::vector<std::string_view> labels = {"UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1252",
                                                "ISO-8859-1"};
  ASSERT_EQ(TextEncoding::all().size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const TextEncoding encoding = TextEncoding::all()[i];
    EXPECT_EQ(encoding.label(), labels[i]);
    EXPECT_EQ(TextEncoding::from_label(labels[i]), encoding);
  }
  EXPECT_EQ(TextEncoding::from_label("UTF-16 LE"), TextEncoding::Utf16Le);
}

TEST(TextEncoding, OnlyExactLabelsAreAccepted) {
  for (const std::string_view label :
       {"UTF-16LE", "utf-8", "UTF8", "", "UTF-8 ", " UTF-8", "windows-1252", "Latin-1", "UTF-16"}) {
    EXPECT_EQ(TextEncoding::from_label(label), std::nullopt) << label;
  }
}

TEST(TextEncoding, ByteOrderMarks) {
  EXPECT_EQ(TextEncoding(TextEncoding::Utf8).bom(), "\xEF\xBB\xBF");
  EXPECT_EQ(TextEncoding(TextEncoding::Utf16Le).bom(), "\xFF\xFE");
  EXPECT_EQ(TextEncoding(TextEncoding::Utf16Be).bom(), "\xFE\xFF");
  EXPECT_EQ(TextEncoding(TextEncoding::Windows1252).bom(), "");
  EXPECT_EQ(TextEncoding(TextEncoding::Iso8859_1).bom(), "");
}

TEST(TextEncoding, Utf8DecodeFailsAtTheFirstInvalidSequence) {
  const TextEncoding utf8 = TextEncoding::Utf8;
  EXPECT_EQ(utf8.decode("h\xC3\xA9llo"), "h\xC3\xA9llo");
  EXPECT_EQ(utf8.decode("ab\xC3\x28").error(), DecodeError{2});
  EXPECT_EQ(utf8.decode("ab\xE2\x82").error(), DecodeError{2});  // cut short at the end
  // A byte-order mark is plain content to the strict decoder.
  EXPECT_EQ(utf8.decode("\xEF\xBB\xBF"
                        "a"),
            "\xEF\xBB\xBF"
            "a");
}

TEST(TextEncoding, Utf8EncodeKeepsTheTextsBytes) {
  EXPECT_EQ(TextEncoding(TextEncoding::Utf8).encode("a\xE2\x82\xAC"), "a\xE2\x82\xAC");
}

}  // namespace
}  // namespace vem::core::encoding
