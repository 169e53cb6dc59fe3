#include "core/unicode/utf8_scan.h"

#include <algorithm>

#include <unicode/utf8.h>

namespace vem::core::unicode::detail {

RawScalar decode_raw(std::string_view text, std::size_t offset) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + offset);
  const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - offset, 4));
  std::int32_t index = 0;
  UChar32 scalar = 0;
  U8_NEXT(bytes, index, available, scalar);
  return {scalar, static_cast<std::size_t>(index)};
}

}  // namespace vem::core::unicode::detail
