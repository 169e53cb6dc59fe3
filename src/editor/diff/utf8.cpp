#include "editor/diff/utf8.h"

#include "core/unicode/utf8_unit.h"

namespace vem::editor::diff {
namespace {

unsigned byte_at(std::string_view text, std::size_t offset) {
  return static_cast<unsigned char>(text[offset]);
}

bool is_continuation(unsigned byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t char_size_at(std::string_view text, std::size_t offset) {
  return core::unicode::decode_unit(text, offset).length;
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
  // A byte that stands alone for being malformed decodes to no character,
  // so it is no white space.
  const char32_t c = core::unicode::decode_unit(text.substr(0, offset + size), offset).value;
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
