#include "core/unicode/utf16.h"

#include "core/unicode/utf8.h"
#include "core/unicode/utf8_scan.h"

namespace vem::core::unicode {
namespace {

// Only a well-formed four-byte sequence encodes a scalar above U+FFFF; an
// ill-formed one is at most three bytes long.
std::size_t units_of(std::size_t scalar_bytes) {
  return scalar_bytes == 4 ? 2 : 1;
}

struct Position {
  std::size_t byte = 0;
  std::size_t scalar = 0;
};

// Walks scalars while the next one ends at or before the UTF-16 offset.
Position position_of_utf16(std::string_view text, std::size_t utf16_offset) {
  Position at;
  std::size_t units = 0;
  while (at.byte < text.size()) {
    const std::size_t length = detail::scalar_length(text, at.byte);
    units += units_of(length);
    if (units > utf16_offset) break;
    at.byte += length;
    ++at.scalar;
  }
  return at;
}

}  // namespace

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t length = detail::scalar_length(text, offset);
    units += units_of(length);
    offset += length;
  }
  return units;
}

std::size_t utf16_offset_of_byte(std::string_view text, std::size_t byte_offset) {
  return utf16_length(text.substr(0, scalar_start(text, byte_offset)));
}

std::size_t byte_offset_of_utf16(std::string_view text, std::size_t utf16_offset) {
  return position_of_utf16(text, utf16_offset).byte;
}

std::size_t utf16_offset_of_scalar(std::string_view text, std::size_t scalar_index) {
  return utf16_length(text.substr(0, byte_offset_of_scalar(text, scalar_index)));
}

std::size_t scalar_index_of_utf16(std::string_view text, std::size_t utf16_offset) {
  return position_of_utf16(text, utf16_offset).scalar;
}

}  // namespace vem::core::unicode
