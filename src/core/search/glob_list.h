#pragma once

// The list form of glob patterns that the settings and the search fields hold.

#include <string>
#include <string_view>
#include <vector>

namespace vem::core::search {

// Splits a glob list at commas, blanks and line breaks that stand outside
// braces; a backslash keeps the character after it (both stay in the piece,
// for the glob matcher to read). Pieces are trimmed of white space and empty
// ones dropped; the order is kept.
std::vector<std::string> split_glob_list(std::string_view text);

}  // namespace vem::core::search
