#include "core/config/text_rules.h"

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::core::config {

bool has_control_character(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, offset);
    if (unicode::is_control_char(decoded.scalar)) return true;
    offset += decoded.length;
  }
  return false;
}

}  // namespace vem::core::config
