#pragma once

#include <string>
#include <vector>

namespace vem::editor::fixtures {

// The text cut before every byte that does not continue a UTF-8 sequence:
// one string per char of well-formed text.
std::vector<std::string> utf8_chars_of(const std::string& text);

}  // namespace vem::editor::fixtures
