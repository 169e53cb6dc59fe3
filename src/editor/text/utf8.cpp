#include "editor/text/utf8.h"

namespace vem::editor::text::utf8 {

char32_t decode(std::string_view text, std::size_t at) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const unsigned char b0 = s[0];
  if (b0 < 0x80) return b0;
  if (b0 < 0xE0) return (char32_t(b0 & 0x1F) << 6) | (s[1] & 0x3F);
  if (b0 < 0xF0) return (char32_t(b0 & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  return (char32_t(b0 & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) |
         (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
}

char32_t decode_before(std::string_view text, std::size_t end) {
  std::size_t at = end - 1;
  while (at > 0 && !is_lead(static_cast<unsigned char>(text[at])))
    --at;
  return decode(text, at);
}

std::size_t count_chars(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text)
    n += is_lead(static_cast<unsigned char>(c));
  return n;
}

std::size_t byte_of_char(std::string_view text, std::size_t char_index) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_lead(static_cast<unsigned char>(text[i]))) {
      if (seen == char_index) return i;
      ++seen;
    }
  }
  return text.size();
}

}  // namespace vem::editor::text::utf8
