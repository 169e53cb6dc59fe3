#pragma once

// The two single-byte encodings. Every byte decodes to a character; encoding
// stops at the first character without a byte and reports it.

#include <expected>
#include <string>
#include <string_view>

namespace vem::core::encoding {

// WHATWG Windows-1252: bytes 0x80 to 0x9F are the typographic characters of
// its index, and the five bytes the index leaves empty (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) are the C1 controls of the same number. The rest is Latin-1.
std::string decode_windows_1252(std::string_view bytes);
std::expected<std::string, char32_t> encode_windows_1252(std::string_view text);

// ISO-8859-1: byte n is U+00nn.
std::string decode_iso_8859_1(std::string_view bytes);
std::expected<std::string, char32_t> encode_iso_8859_1(std::string_view text);

}  // namespace vem::core::encoding
