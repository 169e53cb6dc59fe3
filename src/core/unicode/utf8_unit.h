#pragma once

// Reading text one character at a time when the text may not be valid
// UTF-8 and every byte must keep a place of its own: file names are bytes,
// and a diff gives each byte of malformed text a char position. A byte that
// does not start a well-formed sequence is one unit, never mistaken for a
// real character. (utf8.h instead reads a maximal ill-formed subpart as one
// U+FFFD.)

#include <cstddef>
#include <string_view>

namespace vem::core::unicode {

struct Utf8Unit {
  // The character, or kInvalidBase plus the byte for a byte that does not
  // start a valid sequence.
  char32_t value;
  std::size_t length;
};

inline constexpr char32_t kInvalidBase = 0x110000;

// Decodes the unit at `pos`, which must be inside `text`.
Utf8Unit decode_unit(std::string_view text, std::size_t pos);

}  // namespace vem::core::unicode
