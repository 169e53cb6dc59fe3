#include "core/search/utf8_check.h"

#include <cstdint>
#include <cstring>

#include "core/unicode/utf8.h"

namespace vem::core::search {

bool is_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t block = 0;
      std::memcpy(&block, p, 8);
      if ((block & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const unicode::DecodedScalar scalar = unicode::decode_utf8(
        std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)), 0);
    // A decoded U+FFFD is either the character itself or the mark of a
    // sequence that is not UTF-8.
    if (scalar.scalar == unicode::kReplacementChar &&
        !(scalar.length == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD)) {
      return false;
    }
    p += scalar.length;
  }
  return true;
}

std::string lossy_utf8(std::string_view text) {
  if (is_utf8(text)) return std::string(text);
  return unicode::to_valid_utf8(text);
}

}  // namespace vem::core::search
