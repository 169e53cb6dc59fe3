#pragma once

#include <string_view>

namespace vem::core::unicode {

// The text without the White_Space chars (see properties.h) at both ends.
// Ill-formed bytes are no white space and stay.
std::string_view trim_white_space(std::string_view text);

}  // namespace vem::core::unicode
