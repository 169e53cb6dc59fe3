#pragma once

// Fast UTF-8 steps for text that is known to be well formed: the rope's
// chunks and everything taken from them. Text from outside is made well
// formed first (core::unicode::to_valid_utf8), as the rope and the document
// do where text enters them; these routines never check.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vem::editor::text::utf8 {

// True for a byte that starts a char (anything but 10xxxxxx).
constexpr bool is_lead(unsigned char byte) {
  return (byte & 0xC0) != 0x80;
}

// Length in bytes of the sequence that the lead byte starts.
constexpr std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The char whose sequence starts at text[at]; the text must be well formed.
char32_t decode(std::string_view text, std::size_t at);

// The char whose sequence ends just before text[end].
char32_t decode_before(std::string_view text, std::size_t end);

std::size_t count_chars(std::string_view text);

// Byte offset of the char with the given index; the text's size when the
// index is at or past its end.
std::size_t byte_of_char(std::string_view text, std::size_t char_index);

}  // namespace vem::editor::text::utf8
