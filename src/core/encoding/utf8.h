#pragma once

// UTF-8 helpers shared by the codecs and the readers of raw file bytes.
// Validation is strict (no overlong forms, no surrogates, nothing above
// U+10FFFF). Where bytes are read leniently, each maximal ill-formed
// subsequence stands for one U+FFFD, the usual substitution practice.

#include <cstddef>
#include <string>
#include <string_view>

namespace vem::core::encoding {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The length of the longest prefix of the bytes that is valid UTF-8: the
// offset of the first byte of the first invalid or truncated sequence.
std::size_t valid_utf8_prefix(std::string_view bytes);

inline bool is_valid_utf8(std::string_view bytes) {
  return valid_utf8_prefix(bytes) == bytes.size();
}

// Reads the character that starts at pos and moves pos past it. An ill-formed
// sequence reads as U+FFFD and moves pos past its maximal subpart (at least
// one byte). pos must be below text.size().
char32_t next_char(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t c);

// The bytes as text, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// The largest character boundary of valid UTF-8 text at or before index.
std::size_t floor_char_boundary(std::string_view text, std::size_t index);

}  // namespace vem::core::encoding
