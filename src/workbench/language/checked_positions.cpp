#include "workbench/language/checked_positions.h"

#include <algorithm>
#include <limits>

namespace vem::workbench::language {

namespace {

std::uint64_t checked_unit_width(char32_t c, core::lsp::PositionEncoding encoding) {
  switch (encoding) {
    case core::lsp::PositionEncoding::Utf8:
      return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    case core::lsp::PositionEncoding::Utf16:
      return c < 0x10000 ? 1 : 2;
    case core::lsp::PositionEncoding::Utf32:
      return 1;
  }
  return 1;
}

}  // namespace

std::optional<std::size_t> checked_char_of(const editor::text::Rope& text, std::uint32_t line,
                                           std::uint32_t column,
                                           core::lsp::PositionEncoding encoding) {
  const std::size_t lines = text.len_lines();
  if (line >= lines) {
    if (line == lines && column == 0) return text.len_chars();
    return std::nullopt;
  }
  const std::size_t len = text.len_chars();
  std::size_t at = text.line_to_char(line);
  std::uint64_t total = 0;
  while (total != column) {
    const std::optional<char32_t> next = at < len ? text.char_at(at) : std::nullopt;
    if (!next || *next == U'\n' || *next == U'\r') break;
    total += checked_unit_width(*next, encoding);
    if (total > column) return std::nullopt;
    ++at;
  }
  return at;
}

std::optional<std::vector<editor::document::Repl>> checked_char_edits(
    const editor::text::Rope& text, const std::vector<core::lsp::types::TextEdit>& edits,
    core::lsp::PositionEncoding encoding) {
  std::vector<editor::document::Repl> converted;
  converted.reserve(edits.size());
  for (const core::lsp::types::TextEdit& edit : edits) {
    const std::optional<std::size_t> start =
        checked_char_of(text, edit.range.start.line, edit.range.start.character, encoding);
    const std::optional<std::size_t> end =
        checked_char_of(text, edit.range.end.line, edit.range.end.character, encoding);
    if (!start || !end || *end < *start) return std::nullopt;
    converted.push_back(editor::document::Repl{edit.new_text, *start, *end});
  }
  return converted;
}

core::json::Value server_position(const editor::text::Rope& text, std::size_t index,
                                  core::lsp::PositionEncoding encoding) {
  index = std::min(index, text.len_chars());
  const std::size_t line = text.char_to_line(index);
  const std::size_t start = text.line_to_char(line);
  std::uint64_t column = index - start;
  if (encoding == core::lsp::PositionEncoding::Utf8) {
    column = text.char_to_byte(index) - text.char_to_byte(start);
  } else if (encoding == core::lsp::PositionEncoding::Utf16) {
    column = text.char_to_utf16(index) - text.char_to_utf16(start);
  }
  const auto clamped = [](std::uint64_t value) {
    return std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max());
  };
  core::json::Object position;
  position.add("line", core::json::Value(clamped(line)));
  position.add("character", core::json::Value(clamped(column)));
  return core::json::Value(std::move(position));
}

}  // namespace vem::workbench::language
