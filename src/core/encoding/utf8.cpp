#include "core/encoding/utf8.h"

#include <cstdint>
#include <cstring>

namespace vem::core::encoding {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// One sequence at the start of the bytes: its length when it is well formed,
// otherwise the length of its maximal ill-formed subpart.
struct Sequence {
  std::size_t length = 0;
  bool valid = false;
  char32_t value = 0;
};

Sequence scan_sequence(const unsigned char* p, std::size_t available) {
  const unsigned char lead = p[0];
  if (lead < 0x80) return {1, true, lead};
  std::size_t length = 0;
  unsigned char low = 0x80;   // bounds of the second byte, which rule out
  unsigned char high = 0xBF;  // overlong forms, surrogates and values past U+10FFFF
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= available) return {i, false, 0};
    const unsigned char byte = p[i];
    const bool in_range = i == 1 ? (byte >= low && byte <= high) : (byte >= 0x80 && byte <= 0xBF);
    if (!in_range) return {i, false, 0};
    value = (value << 6) | (byte & 0x3F);
  }
  return {length, true, value};
}

}  // namespace

std::size_t valid_utf8_prefix(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    // Most text is ASCII: skip it sixteen bytes at a time.
    while (pos + 16 <= size) {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::memcpy(&a, data + pos, 8);
      std::memcpy(&b, data + pos + 8, 8);
      if (((a | b) & kHighBits) != 0) break;
      pos += 16;
    }
    if (pos >= size) break;
    if (data[pos] < 0x80) {
      ++pos;
      continue;
    }
    const Sequence seq = scan_sequence(data + pos, size - pos);
    if (!seq.valid) return pos;
    pos += seq.length;
  }
  return size;
}

char32_t next_char(std::string_view text, std::size_t& pos) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const Sequence seq = scan_sequence(data + pos, text.size() - pos);
  pos += seq.length;
  return seq.valid ? seq.value : kReplacementCharacter;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string utf8_lossy(std::string_view bytes) {
  std::size_t valid = valid_utf8_prefix(bytes);
  if (valid == bytes.size()) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    out.append(bytes.substr(pos, valid - pos));
    pos = valid;
    if (pos == bytes.size()) break;
    next_char(bytes, pos);  // an ill-formed subpart
    append_utf8(out, kReplacementCharacter);
    valid = pos + valid_utf8_prefix(bytes.substr(pos));
  }
  return out;
}

std::size_t floor_char_boundary(std::string_view text, std::size_t index) {
  if (index >= text.size()) return text.size();
  while (index > 0 && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80)
    --index;
  return index;
}

}  // namespace vem::core::encoding
