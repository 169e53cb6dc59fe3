#pragma once

// UTF-16 measures of UTF-8 text, for protocols that count in UTF-16 units
// (a language server's positions, for one). A scalar above U+FFFF is two
// units; every other scalar, U+FFFD for an ill-formed sequence included, is
// one (see utf8.h for how ill-formed text reads).
//
// Offsets that fall inside a scalar, in bytes or between the two units of a
// surrogate pair, count as that scalar's start; offsets past the end count as
// the end.

#include <cstddef>
#include <string_view>

namespace vem::core::unicode {

std::size_t utf16_length(std::string_view text);

std::size_t utf16_offset_of_byte(std::string_view text, std::size_t byte_offset);
std::size_t byte_offset_of_utf16(std::string_view text, std::size_t utf16_offset);

std::size_t utf16_offset_of_scalar(std::string_view text, std::size_t scalar_index);
std::size_t scalar_index_of_utf16(std::string_view text, std::size_t utf16_offset);

}  // namespace vem::core::unicode
