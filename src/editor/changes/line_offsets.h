#pragma once

// Where lines begin in a text whose only line break is "\n".

#include <cstddef>
#include <string_view>

namespace vem::editor::changes {

// The byte offset where line `line` begins; the text's size when the line is
// at or past the line count.
std::size_t line_start(std::string_view text, std::size_t line);

}  // namespace vem::editor::changes
