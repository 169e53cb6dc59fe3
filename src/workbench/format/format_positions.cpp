#include "workbench/format/format_positions.h"

#include <algorithm>
#include <limits>

namespace vem::workbench::format {
namespace {

namespace lsp = core::lsp;

std::uint64_t clamp_u32(std::uint64_t value) {
  return std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max());
}

}  // namespace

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

core::json::Value server_position(const editor::text::Rope& text, std::size_t index,
                                  lsp::PositionEncoding encoding) {
  index = std::min(index, text.len_chars());
  const std::size_t line = text.char_to_line(index);
  const std::size_t start = text.line_to_char(line);
  std::uint64_t column = index - start;
  if (encoding == lsp::PositionEncoding::Utf8) {
    column = text.char_to_byte(index) - text.char_to_byte(start);
  } else if (encoding == lsp::PositionEncoding::Utf16) {
    column = text.char_to_utf16(index) - text.char_to_utf16(start);
  }
  core::json::Object position;
  position.add("line", core::json::Value(clamp_u32(line)));
  position.add("character", core::json::Value(clamp_u32(column)));
  return core::json::Value(std::move(position));
}

}  // namespace vem::workbench::format
