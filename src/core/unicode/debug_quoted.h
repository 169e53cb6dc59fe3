#pragma once

#include <string>
#include <string_view>

namespace vem::core::unicode {

// The text in double quotes as a debug form shows it: a backslash before
// every double quote and backslash, \n, \r, \t and \0 for those controls, and
// every other control byte (and DEL) as \u{...} in lower-case hexadecimal.
// Every other byte stays as it is.
std::string debug_quoted(std::string_view text);

}  // namespace vem::core::unicode
