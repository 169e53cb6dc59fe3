#pragma once

// Decoding steps shared by the UTF-8, UTF-16 and segmentation code of this
// folder. Internal: include only from core/unicode sources.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vem::core::unicode::detail {

struct RawScalar {
  std::int32_t scalar = -1;  // negative for an ill-formed sequence
  std::size_t length = 0;    // the maximal subpart for an ill-formed sequence
};

// Decodes at offset < text.size().
RawScalar decode_raw(std::string_view text, std::size_t offset);

// Bytes of the scalar at offset < text.size(), ASCII without a call into ICU.
inline std::size_t scalar_length(std::string_view text, std::size_t offset) {
  if (static_cast<unsigned char>(text[offset]) < 0x80) return 1;
  return decode_raw(text, offset).length;
}

}  // namespace vem::core::unicode::detail
