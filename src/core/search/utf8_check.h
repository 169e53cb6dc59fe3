#pragma once

// UTF-8 checks for the search's hot paths, where most text is ASCII: a
// fast path takes eight ASCII bytes at a time.

#include <string>
#include <string_view>

namespace vem::core::search {

bool is_utf8(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view text);

}  // namespace vem::core::search
