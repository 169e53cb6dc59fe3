#pragma once

// The few UTF-8 facts the diff needs. A char starts at every byte that is not
// a continuation byte: for valid UTF-8 that counts Unicode scalar values
// exactly, and malformed bytes still give positions within the text.

#include <cstddef>
#include <string_view>

namespace vem::editor::diff {

constexpr bool is_char_start(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Whether a char boundary lies at byte `offset` (the end counts as one).
constexpr bool is_char_boundary(std::string_view text, std::size_t offset) {
  return offset >= text.size() || is_char_start(text[offset]);
}

std::size_t char_count(std::string_view text);

// Byte length of the char that starts at byte `offset`.
std::size_t char_size_at(std::string_view text, std::size_t offset);

// Byte offset of the start of the char that ends at byte `end` (end > 0).
std::size_t char_start_before(std::string_view text, std::size_t end);

// Whether the char `text[offset, offset + size)` has the Unicode White_Space
// property.
bool is_white_space(std::string_view text, std::size_t offset, std::size_t size);

// Converts ascending byte offsets of one text into char positions in a single
// pass over the text.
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
