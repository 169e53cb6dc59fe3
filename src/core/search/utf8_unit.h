#pragma once

// Reading text one character at a time when the text may not be valid
// UTF-8: file names are bytes, and a stray byte must still count as one unit
// without being mistaken for a real character.

#include <cstddef>
#include <string_view>

namespace vem::core::search {

struct Utf8Unit {
  // The character, or kInvalidBase plus the byte for a byte that does not
  // start a valid sequence.
  char32_t value;
  std::size_t length;
};

inline constexpr char32_t kInvalidBase = 0x110000;

// Decodes the unit at `pos`, which must be inside `text`.
inline Utf8Unit decode_unit(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  const Utf8Unit invalid{kInvalidBase + lead, 1};
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    least = 0x10000;
  } else {
    return invalid;
  }
  if (pos + length > text.size()) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return invalid;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return invalid;
  return {value, length};
}

}  // namespace vem::core::search
