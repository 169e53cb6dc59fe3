#include "core/unicode/utf8_unit.h"

#include "core/unicode/utf8_scan.h"

namespace vem::core::unicode {

Utf8Unit decode_unit(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1};
  const detail::RawScalar raw = detail::decode_raw(text, pos);
  if (raw.scalar < 0) return {kInvalidBase + lead, 1};
  return {static_cast<char32_t>(raw.scalar), raw.length};
}

}  // namespace vem::core::unicode
