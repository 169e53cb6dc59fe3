#pragma once

// UTF-8 text as a sequence of Unicode scalar values ("chars"), with byte
// offsets into it.
//
// Text that is not valid UTF-8 never makes these functions fail: each
// ill-formed sequence reads as one U+FFFD, one per maximal subpart (the
// practice Unicode recommends and ICU follows: "\xE2\x82" is one U+FFFD, a
// lone continuation byte is one U+FFFD). Every function of this folder uses
// that reading, so counts, offsets and boundaries always agree with each other.
//
// A byte offset that falls inside a scalar's encoding counts as that scalar's
// start; offsets past the end count as the end.

#include <cstddef>
#include <string>
#include <string_view>

namespace vem::core::unicode {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

struct DecodedScalar {
  char32_t scalar = kReplacementChar;
  std::size_t length = 0;  // bytes taken from the text; 0 only at or past its end
};

// True for U+0000 to U+10FFFF outside the surrogates.
bool is_scalar_value(char32_t c);

bool is_valid_utf8(std::string_view text);

// The length of the longest prefix that is valid UTF-8: the offset of the
// first ill-formed or truncated sequence, or the text's size.
std::size_t valid_utf8_prefix(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);

// The scalar whose encoding begins at the byte offset. An offset at or past the
// end gives length 0.
DecodedScalar decode_utf8(std::string_view text, std::size_t offset);

// The offset where the scalar holding the byte at `offset` begins.
std::size_t scalar_start(std::string_view text, std::size_t offset);

std::size_t scalar_count(std::string_view text);

// Byte offset of the scalar with this index; the text's size when the index is
// at or past the number of scalars.
std::size_t byte_offset_of_scalar(std::string_view text, std::size_t scalar_index);

// Number of scalars that begin before the scalar holding the byte offset.
std::size_t scalar_index_of_byte(std::string_view text, std::size_t byte_offset);

// Appends the UTF-8 encoding of the scalar; a value that is no scalar (a
// surrogate, or above U+10FFFF) appends U+FFFD.
void append_utf8(std::string& out, char32_t scalar);

}  // namespace vem::core::unicode
