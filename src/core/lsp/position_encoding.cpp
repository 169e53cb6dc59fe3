#include "core/lsp/position_encoding.h"

#include <algorithm>

#include "core/unicode/utf8.h"

namespace vem::core::lsp {

std::string_view wire_name(PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::Utf8:
      return "utf-8";
    case PositionEncoding::Utf32:
      return "utf-32";
    case PositionEncoding::Utf16:
      break;
  }
  return "utf-16";
}

std::string_view debug_name(PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::Utf8:
      return "Utf8";
    case PositionEncoding::Utf32:
      return "Utf32";
    case PositionEncoding::Utf16:
      break;
  }
  return "Utf16";
}

PositionEncoding encoding_from_wire(std::string_view name) {
  if (name == "utf-8") return PositionEncoding::Utf8;
  if (name == "utf-32") return PositionEncoding::Utf32;
  return PositionEncoding::Utf16;
}

std::uint32_t column(PositionEncoding encoding, std::string_view line, std::uint64_t chars) {
  std::uint64_t sum = 0;
  std::size_t at = 0;
  for (std::uint64_t walked = 0; walked < chars && at < line.size(); ++walked) {
    const auto decoded = unicode::decode_utf8(line, at);
    at += decoded.length;
    switch (encoding) {
      case PositionEncoding::Utf8: {
        // The length of the character as it is written back, so that an
        // ill-formed byte counts like the U+FFFD it reads as.
        const char32_t c = decoded.scalar;
        sum += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        break;
      }
      case PositionEncoding::Utf16:
        sum += decoded.scalar > 0xFFFF ? 2 : 1;
        break;
      case PositionEncoding::Utf32:
        sum += 1;
        break;
    }
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, UINT32_MAX));
}

std::uint64_t pick(PositionEncoding encoding, const Columns& columns) {
  switch (encoding) {
    case PositionEncoding::Utf8:
      return columns.bytes;
    case PositionEncoding::Utf32:
      return columns.chars;
    case PositionEncoding::Utf16:
      break;
  }
  return columns.utf16;
}

}  // namespace vem::core::lsp
