#pragma once

// The text that syntax trees are parsed from and highlighted over, read in
// UTF-8 pieces: the pieces of a chunked text (the document's rope) plus its
// lines and char indices. Lines end at "\n" only: a text has one more line
// than it has "\n".

#include <cstddef>
#include <string_view>

#include "core/unicode/grapheme.h"

namespace vem::editor::syntax {

class TextSource : public core::unicode::ChunkedText {
 public:
  // The number of "\n" plus one.
  virtual std::size_t len_lines() const = 0;
  // Byte offset of the line's start; the text's length for a line at or past
  // len_lines().
  virtual std::size_t line_to_byte(std::size_t line) const = 0;
  // The number of chars that start before the byte offset.
  virtual std::size_t byte_to_char(std::size_t byte) const = 0;
  // Byte offset of the char; the text's length at or past its last char.
  virtual std::size_t char_to_byte(std::size_t char_index) const = 0;

  // The text from the byte offset to the end of the piece that holds it;
  // empty at or past the end of the text.
  std::string_view rest_of_chunk(std::size_t byte) const {
    if (byte >= byte_length()) return {};
    const core::unicode::TextChunk chunk = chunk_at(byte);
    return chunk.text.substr(byte - chunk.start);
  }
};

}  // namespace vem::editor::syntax
