#include "core/unicode/utf16.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::unicode {
namespace {

// "a", U+1D11E (four bytes, two units), "b", U+20AC (three bytes, one unit).
const std::string kText =
    "a\xF0\x9D\x84\x9E"
    "b\xE2\x82\xAC";

TEST(Utf16, LengthCountsAstralCharsTwice) {
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("abc"), 3u);
  EXPECT_EQ(utf16_length(kText), 5u);
  EXPECT_EQ(utf16_length("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 4u);
  // Ill-formed sequences read as one U+FFFD each, even where the lead byte
  // announced four bytes.
  EXPECT_EQ(utf16_length("\xF0\x9F\x98"), 1u);
  EXPECT_EQ(utf16_length("\xF0\x9F\x98"
                         "a"),
            2u);
  EXPECT_EQ(utf16_length("\x80\x80"), 2u);
}

TEST(Utf16, ByteOffsetsToUnits) {
  // Byte offsets 0..10: the middle of the astral char counts as its start.
  const std::vector<std::size_t> units = {0, 1, 1, 1, 1, 3, 4, 4, 4, 5, 5};
  for (std::size_t byte = 0; byte < units.size(); ++byte) {
    EXPECT_EQ(utf16_offset_of_byte(kText, byte), units[byte]) << byte;
  }
}

TEST(Utf16, UnitsToBytesAndScalars) {
  struct Case {
    std::size_t units;
    std::size_t byte;
    std::size_t scalar;
  };
  const std::vector<Case> cases = {
      {0, 0, 0}, {1, 1, 1}, {2, 1, 1},  // between the two halves of the surrogate pair
      {3, 5, 2}, {4, 6, 3}, {5, 9, 4}, {6, 9, 4}, {100, 9, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(byte_offset_of_utf16(kText, c.units), c.byte) << c.units;
    EXPECT_EQ(scalar_index_of_utf16(kText, c.units), c.scalar) << c.units;
  }
  EXPECT_EQ(byte_offset_of_utf16("", 3), 0u);
  EXPECT_EQ(scalar_index_of_utf16("", 3), 0u);
}

TEST(Utf16, ScalarsToUnits) {
  const std::vector<std::size_t> units = {0, 1, 3, 4, 5, 5};
  for (std::size_t scalar = 0; scalar < units.size(); ++scalar) {
    EXPECT_EQ(utf16_offset_of_scalar(kText, scalar), units[scalar]) << scalar;
  }
  EXPECT_EQ(utf16_offset_of_scalar("", 1), 0u);
}

}  // namespace
}  // namespace vem::core::unicode
