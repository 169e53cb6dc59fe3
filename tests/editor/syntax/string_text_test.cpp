// A text held in one string, seen as lines, chars and pieces.

#include "editor/syntax/string_text.h"

#include <string>

#include <gtest/gtest.h>

namespace vem::editor::syntax {
namespace {

TEST(StringText, LinesAndChars) {
  const StringText text("a\xC3\xA9\nxy\n\n\xE2\x82\xAC");
  EXPECT_EQ(text.len_lines(), 4u);
  EXPECT_EQ(text.line_to_byte(0), 0u);
  EXPECT_EQ(text.line_to_byte(1), 4u);
  EXPECT_EQ(text.line_to_byte(3), 8u);
  EXPECT_EQ(text.line_to_byte(4), 11u);
  EXPECT_EQ(text.byte_to_char(3), 2u);
  EXPECT_EQ(text.byte_to_char(4), 3u);
  EXPECT_EQ(text.byte_to_char(11), 8u);
  EXPECT_EQ(text.byte_to_char(50), 8u);
  EXPECT_EQ(StringText("").len_lines(), 1u);
}

TEST(StringText, PiecesCoverTheTextAndSplitBetweenChars) {
  const std::string source = "ab\xE2\x82\xAC\xE2\x82\xAC\xF0\x9F\x98\x80z\xC3\xA9";
  for (const std::size_t size : {0u, 1u, 4u, 5u, 7u}) {
    const StringText text(source, size);
    std::string joined;
    for (std::size_t at = 0; at < text.byte_length(); at += text.rest_of_chunk(at).size()) {
      const core::unicode::TextChunk chunk = text.chunk_at(at);
      EXPECT_EQ(chunk.start, at) << size;
      EXPECT_NE(static_cast<unsigned char>(chunk.text.front()) & 0xC0, 0x80u) << size;
      joined += chunk.text;
    }
    EXPECT_EQ(joined, source) << size;
    for (std::size_t at = 0; at < source.size(); ++at) {
      const core::unicode::TextChunk chunk = text.chunk_at(at);
      EXPECT_LE(chunk.start, at);
      EXPECT_LT(at, chunk.start + chunk.text.size());
    }
    EXPECT_TRUE(text.rest_of_chunk(source.size()).empty());
  }
}

}  // namespace
}  // namespace vem::editor::syntax
