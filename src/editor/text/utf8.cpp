#include "editor/text/utf8.h"

namespace vem::editor::text::utf8 {

char32_t decode(std::string_view text, std::size_t at) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const unsigned char b0 = s[0];
  if (b0 < 0x80) return b0;
  if (b0 < 0xE0) return (char32_t(b0 & 0x1F) << 6) | (s[1] & 0x3F);
  if (b0 < 0xF0) return (char32_t(b0 & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  return (char32_t(b0 & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) |
         (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
}

char32_t decode_before(std::string_view text, std::size_t end) {
  std::size_t at = end - 1;
  while (at > 0 && !is_lead(static_cast<unsigned char>(text[at])))
    --at;
  return decode(text, at);
}

std::size_t count_chars(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text)
    n += is_lead(static_cast<unsigned char>(c));
  return n;
}

std::size_t byte_of_char(std::string_view text, std::size_t char_index) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_lead(static_cast<unsigned char>(text[i]))) {
      if (seen == char_index) return i;
      ++seen;
    }
  }
  return text.size();
}

namespace {

// Length of the well-formed sequence at s[0], or 0 when none starts there.
// The ranges are those of the Unicode table of well-formed byte sequences.
std::size_t valid_sequence(const unsigned char* s, std::size_t left) {
  const unsigned char b0 = s[0];
  if (b0 < 0x80) return 1;
  auto cont = [&](std::size_t i, unsigned char lo, unsigned char hi) {
    return i < left && s[i] >= lo && s[i] <= hi;
  };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Bytes of the maximal prefix of an ill-formed sequence at s[0] (at least 1).
std::size_t invalid_prefix(const unsigned char* s, std::size_t left) {
  const unsigned char b0 = s[0];
  std::size_t want = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    want = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    want = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    want = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  std::size_t n = 1;
  if (n < left && s[n] >= lo && s[n] <= hi) {
    ++n;
    while (n < want && n < left && s[n] >= 0x80 && s[n] <= 0xBF)
      ++n;
  }
  return n;
}

}  // namespace

bool is_valid(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = valid_sequence(s + i, text.size() - i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string to_valid(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = valid_sequence(s + i, text.size() - i);
    if (n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out.append("\xEF\xBF\xBD");
      i += invalid_prefix(s + i, text.size() - i);
    }
  }
  return out;
}

}  // namespace vem::editor::text::utf8
