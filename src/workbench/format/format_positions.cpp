#include "workbench/format/format_positions.h"

#include <algorithm>

namespace vem::workbench::format {

core::format::FormatRange range_info(const editor::text::Rope& text, std::size_t start,
                                     std::size_t end) {
  start = std::min(start, text.len_chars());
  end = std::min(end, text.len_chars());
  const std::size_t first_line = text.char_to_line(start);
  std::size_t last_line = text.char_to_line(end);
  // A selection that ends where a line starts does not take that line in.
  if (last_line > first_line && text.line_to_char(last_line) == end) --last_line;
  return core::format::FormatRange{
      .start_line = first_line + 1,
      .end_line = last_line + 1,
      .start_offset = text.char_to_utf16(start),
      .end_offset = text.char_to_utf16(end),
  };
}

}  // namespace vem::workbench::format
