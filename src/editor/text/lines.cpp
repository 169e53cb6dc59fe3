#include "editor/text/lines.h"

#include <algorithm>

#include "core/unicode/properties.h"

namespace vem::editor::text {

std::size_t line_end(const Rope& rope, std::size_t line) {
  const std::size_t last = rope.len_lines() - 1;
  if (line >= last) return rope.len_chars();
  return rope.line_to_char(line + 1) - 1;
}

std::size_t first_non_whitespace(const Rope& rope, std::size_t line) {
  line = std::min(line, rope.len_lines() - 1);
  const std::size_t end = line_end(rope, line);
  CharCursor cur = rope.chars_at(rope.line_to_char(line));
  while (cur.pos() < end) {
    const std::size_t at = cur.pos();
    if (!core::unicode::is_white_space(*cur.next())) return at;
  }
  return end;
}

}  // namespace vem::editor::text
