#pragma once

// The few UTF-8 facts the diff needs. A char is a well-formed UTF-8 sequence,
// so for valid text chars are Unicode scalar values; a byte that neither
// begins nor continues a well-formed sequence counts as one char of its own,
// so that every byte of malformed text still has a char position.

#include <cstddef>
#include <string_view>

namespace vem::editor::diff {

// Byte length of the char that starts at byte `offset`.
std::size_t char_size_at(std::string_view text, std::size_t offset);

// Whether a char boundary lies at byte `offset` (both ends count as one).
bool is_char_boundary(std::string_view text, std::size_t offset);

// Byte offset of the start of the char that ends at the boundary `end` (> 0).
std::size_t char_start_before(std::string_view text, std::size_t end);

std::size_t char_count(std::string_view text);

// Whether the char `text[offset, offset + size)` has the Unicode White_Space
// property.
bool is_white_space(std::string_view text, std::size_t offset, std::size_t size);

// Converts ascending byte offsets on char boundaries of one text into char
// positions in a single pass over the text.
class CharCounter {
 public:
  explicit CharCounter(std::string_view text) : text_(text) {}
  std::size_t chars_before(std::size_t byte_offset);

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::size_t chars_ = 0;
};

}  // namespace vem::editor::diff
