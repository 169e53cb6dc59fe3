#pragma once

// UTF-8 helpers shared by the rope and the text functions above it. The rope
// keeps UTF-8 that is always well formed, so these routines may assume it
// once a text has passed through to_valid().

#include <cstddef>
#include <cstdint>
#include <string>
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

bool is_valid(std::string_view text);

// The text with every ill-formed subsequence replaced by U+FFFD, so that text
// from anywhere can enter the rope without breaking its char counts.
std::string to_valid(std::string_view text);

}  // namespace vem::editor::text::utf8
