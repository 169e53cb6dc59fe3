#pragma once

#include <string_view>

namespace vem::core::search {

// `text` without the characters of Unicode's White_Space property at either
// end, as the globs typed by the user are trimmed.
std::string_view trim_white_space(std::string_view text);

}  // namespace vem::core::search
