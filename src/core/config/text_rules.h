#pragma once

// Rules on texts typed by the user that the per-user records keep: trimming by
// Unicode's White_Space property, and the control characters they refuse.

#include <string_view>

namespace vem::core::config {

// The text without White_Space characters at either end. Bytes that are not
// valid UTF-8 are no white space and stay.
std::string_view trim_white_space(std::string_view text);

// True when the text holds a character of U+0000 to U+001F or U+007F to U+009F.
bool has_control_character(std::string_view text);

}  // namespace vem::core::config
