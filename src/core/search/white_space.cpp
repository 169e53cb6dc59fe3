#include "core/search/white_space.h"

#include "core/search/utf8_unit.h"

namespace vem::core::search {
namespace {

bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The start of the character that ends just before `end`, not before
// `floor`.
std::size_t previous_start(std::string_view text, std::size_t floor, std::size_t end) {
  std::size_t start = end - 1;
  while (start > floor && end - start < 4 &&
         (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  const Utf8Unit unit = decode_unit(text, start);
  return start + unit.length == end ? start : end - 1;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Unit unit = decode_unit(text, begin);
    if (!white_space(unit.value)) break;
    begin += unit.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = previous_start(text, begin, end);
    if (!white_space(decode_unit(text, start).value)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace vem::core::search
