#pragma once

// A rule on the texts typed by the user that the per-user histories keep.

#include <string_view>

namespace vem::core::config {

// True when the text holds a control character, U+0000 to U+001F or U+007F to
// U+009F. Ill-formed bytes are no control characters.
bool has_control_character(std::string_view text);

}  // namespace vem::core::config
