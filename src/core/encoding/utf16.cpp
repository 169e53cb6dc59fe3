#include "core/encoding/utf16.h"

#include <cstdint>

#include "core/unicode/utf8.h"

namespace vem::core::encoding {
namespace {

std::uint16_t unit_at(std::string_view bytes, std::size_t offset, ByteOrder order) {
  const auto first = static_cast<unsigned char>(bytes[offset]);
  const auto second = static_cast<unsigned char>(bytes[offset + 1]);
  return order == ByteOrder::Little ? static_cast<std::uint16_t>(first | (second << 8))
                                    : static_cast<std::uint16_t>((first << 8) | second);
}

void put_unit(std::string& out, std::uint16_t unit, ByteOrder order) {
  const char low = static_cast<char>(unit & 0xFF);
  const char high = static_cast<char>(unit >> 8);
  if (order == ByteOrder::Little) {
    out.push_back(low);
    out.push_back(high);
  } else {
    out.push_back(high);
    out.push_back(low);
  }
}

bool is_high_surrogate(std::uint16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(std::uint16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::expected<std::string, DecodeError> decode_utf16(std::string_view bytes, ByteOrder order) {
  if (bytes.size() % 2 != 0) return std::unexpected(DecodeError{bytes.size() - 1});
  std::string out;
  out.reserve(bytes.size() / 2 * 3);  // a unit takes at most three UTF-8 bytes
  for (std::size_t offset = 0; offset < bytes.size(); offset += 2) {
    const std::uint16_t unit = unit_at(bytes, offset, order);
    if (is_low_surrogate(unit)) return std::unexpected(DecodeError{offset});
    if (!is_high_surrogate(unit)) {
      unicode::append_utf8(out, unit);
      continue;
    }
    if (offset + 2 >= bytes.size()) return std::unexpected(DecodeError{offset});
    const std::uint16_t next = unit_at(bytes, offset + 2, order);
    if (!is_low_surrogate(next)) return std::unexpected(DecodeError{offset});
    unicode::append_utf8(
        out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (next - 0xDC00));
    offset += 2;
  }
  return out;
}

std::string encode_utf16(std::string_view text, ByteOrder order) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, pos);
    pos += decoded.length;
    const char32_t c = decoded.scalar;
    if (c < 0x10000) {
      put_unit(out, static_cast<std::uint16_t>(c), order);
    } else {
      const char32_t v = c - 0x10000;
      put_unit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)), order);
      put_unit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)), order);
    }
  }
  return out;
}

}  // namespace vem::core::encoding
