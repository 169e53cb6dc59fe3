#include "editor/diff/utf8.h"

#include <algorithm>

namespace vem::editor::diff {
namespace {

unsigned byte_at(std::string_view text, std::size_t offset) {
  return static_cast<unsigned char>(text[offset]);
}

bool is_continuation(unsigned byte) {
  return (byte & 0xC0) == 0x80;
}

// Decodes a one- to three-byte sequence strictly; anything else (including
// every four-byte char) gives a value outside the White_Space set.
char32_t decode_short(std::string_view text, std::size_t offset, std::size_t size) {
  constexpr char32_t kNotWhiteSpace = 0xFFFD;
  const unsigned lead = byte_at(text, offset);
  if (size == 1) return lead < 0x80 ? lead : kNotWhiteSpace;
  if (size == 2 && lead >= 0xC2 && lead <= 0xDF) {
    return ((lead & 0x1F) << 6) | (byte_at(text, offset + 1) & 0x3F);
  }
  if (size == 3 && lead >= 0xE0 && lead <= 0xEF) {
    const char32_t value = ((lead & 0x0F) << 12) | ((byte_at(text, offset + 1) & 0x3F) << 6) |
                           (byte_at(text, offset + 2) & 0x3F);
    return value >= 0x800 ? value : kNotWhiteSpace;
  }
  return kNotWhiteSpace;
}

}  // namespace

std::size_t char_count(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return is_char_start(byte); }));
}

std::size_t char_size_at(std::string_view text, std::size_t offset) {
  std::size_t end = offset + 1;
  while (end < text.size() && is_continuation(byte_at(text, end)))
    ++end;
  return end - offset;
}

std::size_t char_start_before(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && is_continuation(byte_at(text, start)))
    --start;
  return start;
}

bool is_white_space(std::string_view text, std::size_t offset, std::size_t size) {
  const char32_t c = decode_short(text, offset, size);
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::size_t CharCounter::chars_before(std::size_t byte_offset) {
  if (byte_offset < byte_) {
    byte_ = 0;
    chars_ = 0;
  }
  chars_ += char_count(text_.substr(byte_, byte_offset - byte_));
  byte_ = byte_offset;
  return chars_;
}

}  // namespace vem::editor::diff
