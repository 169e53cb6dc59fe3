#include "core/encoding/single_byte.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/unicode/utf8.h"

namespace vem::core::encoding {
namespace {

// Bytes 0x80 to 0x9F of the WHATWG index; the rest of the table is Latin-1.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t windows_1252_char(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

std::optional<unsigned char> windows_1252_byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
    if (kWindows1252High[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::optional<unsigned char> iso_8859_1_byte(char32_t c) {
  if (c <= 0xFF) return static_cast<unsigned char>(c);
  return std::nullopt;
}

std::size_t utf8_length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

template <typename Map>
std::string decode_single_byte(std::string_view bytes, Map map) {
  std::size_t length = 0;
  for (const char byte : bytes)
    length += utf8_length(map(static_cast<unsigned char>(byte)));
  std::string out;
  out.reserve(length);
  for (const char byte : bytes)
    unicode::append_utf8(out, map(static_cast<unsigned char>(byte)));
  return out;
}

template <typename Map>
std::expected<std::string, char32_t> encode_single_byte(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const unicode::DecodedScalar decoded = unicode::decode_utf8(text, pos);
    pos += decoded.length;
    const char32_t c = decoded.scalar;
    const std::optional<unsigned char> byte = map(c);
    if (!byte) return std::unexpected(c);
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

}  // namespace

std::string decode_windows_1252(std::string_view bytes) {
  return decode_single_byte(bytes, windows_1252_char);
}

std::expected<std::string, char32_t> encode_windows_1252(std::string_view text) {
  return encode_single_byte(text, windows_1252_byte);
}

std::string decode_iso_8859_1(std::string_view bytes) {
  return decode_single_byte(bytes, [](unsigned char byte) { return char32_t{byte}; });
}

std::expected<std::string, char32_t> encode_iso_8859_1(std::string_view text) {
  return encode_single_byte(text, iso_8859_1_byte);
}

}  // namespace vem::core::encoding
