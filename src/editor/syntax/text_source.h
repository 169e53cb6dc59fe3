#pragma once

// The text that syntax trees are parsed from and highlighted over, read in
// UTF-8 pieces. A document's rope provides it; so can any other holder of
// text. Lines end at "\n" only: a text has one more line than it has "\n".

#include <cstddef>
#include <string_view>

namespace vem::editor::syntax {

class TextSource {
 public:
  virtual ~TextSource() = default;

  virtual std::size_t len_bytes() const = 0;
  // The number of "\n" plus one.
  virtual std::size_t len_lines() const = 0;
  // Byte offset of the line's start; the text's length for a line at or past
  // len_lines().
  virtual std::size_t line_to_byte(std::size_t line) const = 0;
  // The number of chars that start before the byte offset.
  virtual std::size_t byte_to_char(std::size_t byte) const = 0;
  // The text from the byte offset to the end of the piece of storage that
  // holds it; empty only at or past the end of the text.
  virtual std::string_view chunk_at(std::size_t byte) const = 0;
};

}  // namespace vem::editor::syntax
