#pragma once

// Byte-level readers for the ASCII parts of protocols and files: header
// lines, manifest lines, numbers the system and git print. They decode
// nothing, so bytes that are not ASCII pass through untouched.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vem::core::unicode {

// The bytes without ASCII white space (space, tab, line feed, carriage
// return, vertical tab, form feed) at both ends.
std::string_view trim_ascii_space(std::string_view bytes);

// An unsigned decimal number: one optional "+", then at least one digit,
// within 64 bits. None for anything else.
std::optional<std::uint64_t> parse_decimal_u64(std::string_view text);

}  // namespace vem::core::unicode
