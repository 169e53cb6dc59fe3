#include <algorithm>

#include "editor/complete/complete.h"
#include "editor/complete/word_char.h"

namespace vem::editor::complete {

std::size_t word_start(const text::Rope& text, std::size_t pos) {
  text::CharCursor cur = text.chars_at(std::min(pos, text.len_chars()));
  while (const std::optional<char32_t> c = cur.prev()) {
    if (!is_completion_char(*c)) return cur.pos() + 1;
  }
  return 0;
}

}  // namespace vem::editor::complete
