#pragma once

// Trimming by Unicode's White_Space property, the rule the per-user records use
// for names, lines and folders typed by the user.

#include <string_view>

namespace vem::core::config {

// True for a character with the White_Space property.
bool is_white_space(char32_t c);

// The text without White_Space characters at either end. Bytes that are not
// valid UTF-8 are no white space and stay.
std::string_view trim_white_space(std::string_view text);

}  // namespace vem::core::config
