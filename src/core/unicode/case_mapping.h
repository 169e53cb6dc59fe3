#pragma once

#include <string>
#include <string_view>

namespace vem::core::unicode {

// Full Unicode lower-casing, the same in every locale: one char may become
// several ("İ" gives "i" and U+0307), and a capital sigma at the end of a word
// becomes the final form "ς". The result may differ in byte length from the
// text. Ill-formed bytes become U+FFFD first, so the result is valid UTF-8.
std::string to_lower(std::string_view text);

// Full Unicode upper-casing by the same rules: "ß" gives "SS".
std::string to_upper(std::string_view text);

}  // namespace vem::core::unicode
