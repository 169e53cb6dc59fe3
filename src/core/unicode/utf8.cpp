#include "core/unicode/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <unicode/utf8.h>

#include "core/unicode/utf8_scan.h"

namespace vem::core::unicode {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

}  // namespace

bool is_scalar_value(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool is_valid_utf8(std::string_view text) {
  return valid_utf8_prefix(text) == text.size();
}

std::size_t valid_utf8_prefix(std::string_view text) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t offset = 0;
  while (offset < size) {
    // Most text is ASCII: skip it sixteen bytes at a time.
    while (offset + 16 <= size) {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::memcpy(&a, data + offset, 8);
      std::memcpy(&b, data + offset + 8, 8);
      if (((a | b) & kHighBits) != 0) break;
      offset += 16;
    }
    if (offset >= size) break;
    if (data[offset] < 0x80) {
      ++offset;
      continue;
    }
    const detail::RawScalar raw = detail::decode_raw(text, offset);
    if (raw.scalar < 0) return offset;
    offset += raw.length;
  }
  return size;
}

std::string to_valid_utf8(std::string_view text) {
  const std::size_t valid = valid_utf8_prefix(text);
  if (valid == text.size()) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  out.append(text.substr(0, valid));
  for (std::size_t offset = valid; offset < text.size();) {
    const detail::RawScalar raw = detail::decode_raw(text, offset);
    if (raw.scalar < 0) {
      append_utf8(out, kReplacementChar);
    } else {
      out.append(text.substr(offset, raw.length));
    }
    offset += raw.length;
  }
  return out;
}

DecodedScalar decode_utf8(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  const detail::RawScalar raw = detail::decode_raw(text, offset);
  return {raw.scalar < 0 ? kReplacementChar : static_cast<char32_t>(raw.scalar), raw.length};
}

std::size_t scalar_start(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  // A scalar is at most four bytes long, so three bytes of look-back settle it.
  const std::size_t back = std::min<std::size_t>(offset, 3);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + offset - back);
  auto index = static_cast<std::int32_t>(back);
  U8_SET_CP_START(bytes, 0, index);
  return offset - back + static_cast<std::size_t>(index);
}

std::size_t scalar_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count) {
    offset += detail::scalar_length(text, offset);
  }
  return count;
}

std::size_t byte_offset_of_scalar(std::string_view text, std::size_t scalar_index) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < scalar_index && offset < text.size(); ++i) {
    offset += detail::scalar_length(text, offset);
  }
  return offset;
}

std::size_t scalar_index_of_byte(std::string_view text, std::size_t byte_offset) {
  // Every scalar before a scalar start ends at or before it, so the prefix
  // decodes exactly as it does inside the whole text.
  return scalar_count(text.substr(0, scalar_start(text, byte_offset)));
}

void append_utf8(std::string& out, char32_t scalar) {
  if (!is_scalar_value(scalar)) scalar = kReplacementChar;
  if (scalar < 0x80) {
    out.push_back(static_cast<char>(scalar));
  } else if (scalar < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else if (scalar < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  }
}

}  // namespace vem::core::unicode
