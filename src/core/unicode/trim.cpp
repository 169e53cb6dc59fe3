#include "core/unicode/trim.h"

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::core::unicode {

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const DecodedScalar decoded = decode_utf8(text, begin);
    if (!is_white_space(decoded.scalar)) break;
    begin += decoded.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = scalar_start(text, end - 1);
    if (!is_white_space(decode_utf8(text, start).scalar)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace vem::core::unicode
