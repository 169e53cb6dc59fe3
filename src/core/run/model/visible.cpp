#include "core/run/model/visible.h"

#include <fmt/format.h>

#include "core/unicode/utf8.h"

namespace vem::core::run::model {

bool is_control(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

bool is_invisible_format(char32_t c) {
  return c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x2069) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xE0000 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

std::string visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, at);
    if (is_control(decoded.scalar) || is_invisible_format(decoded.scalar)) {
      out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(decoded.scalar));
    } else {
      unicode::append_utf8(out, decoded.scalar);
    }
    at += decoded.length;
  }
  return out;
}

}  // namespace vem::core::run::model
