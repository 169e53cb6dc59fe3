#include "editor/diff/utf8.h"

namespace vem::editor::diff {
namespace {

unsigned byte_at(std::string_view text, std::size_t offset) {
  return static_cast<unsigned char>(text[offset]);
}

bool is_continuation(unsigned byte) {
  return (byte & 0xC0) == 0x80;
}

// The value of a char; a byte that stands alone for being malformed gives
// U+FFFD, which is no white space.
char32_t decode(std::string_view text, std::size_t offset, std::size_t size) {
  static constexpr unsigned kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
  if (size == 1 && byte_at(text, offset) >= 0x80) return 0xFFFD;
  char32_t value = byte_at(text, offset) & kLeadBits[size - 1];
  for (std::size_t i = 1; i < size; ++i)
    value = (value << 6) | (byte_at(text, offset + i) & 0x3F);
  return value;
}

}  // namespace

std::size_t char_size_at(std::string_view text, std::size_t offset) {
  const unsigned lead = byte_at(text, offset);
  if (lead < 0x80) return 1;
  // Continuation bytes after the lead, and the narrower range that the first
  // of them must lie in to rule out overlong forms, surrogates and values
  // past U+10FFFF.
  std::size_t continuations = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  if (text.size() - offset <= continuations) return 1;
  const unsigned first = byte_at(text, offset + 1);
  if (first < low || first > high) return 1;
  for (std::size_t i = 2; i <= continuations; ++i) {
    if (!is_continuation(byte_at(text, offset + i))) return 1;
  }
  return continuations + 1;
}

bool is_char_boundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size() || !is_continuation(byte_at(text, offset))) return true;
  // Only the nearest byte before that is no continuation byte can begin a
  // sequence that covers this one.
  for (std::size_t back = 1; back <= 3 && back <= offset; ++back) {
    if (!is_continuation(byte_at(text, offset - back))) {
      return char_size_at(text, offset - back) <= back;
    }
  }
  return true;
}

std::size_t char_start_before(std::string_view text, std::size_t end) {
  for (std::size_t back = 2; back <= 4 && back <= end; ++back) {
    if (char_size_at(text, end - back) == back) return end - back;
  }
  return end - 1;
}

std::size_t char_count(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); i += char_size_at(text, i))
    ++chars;
  return chars;
}

bool is_white_space(std::string_view text, std::size_t offset, std::size_t size) {
  const char32_t c = decode(text, offset, size);
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::size_t CharCounter::chars_before(std::size_t byte_offset) {
  if (byte_offset < byte_) {
    byte_ = 0;
    chars_ = 0;
  }
  while (byte_ < byte_offset) {
    byte_ += char_size_at(text_, byte_);
    ++chars_;
  }
  return chars_;
}

}  // namespace vem::editor::diff
