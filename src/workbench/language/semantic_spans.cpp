#include "workbench/language/semantic_spans.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

namespace vem::workbench::language {

namespace lsp = core::lsp;
using editor::syntax::HighlightKind;

namespace {

// The width of a character in the server's unit.
std::uint64_t semantic_unit_width(char32_t c, lsp::PositionEncoding encoding) {
  switch (encoding) {
    case lsp::PositionEncoding::Utf8:
      return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    case lsp::PositionEncoding::Utf16:
      return c > 0xFFFF ? 2 : 1;
    case lsp::PositionEncoding::Utf32:
      return 1;
  }
  return 1;
}

std::uint64_t semantic_utf8_len(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The scan position inside the current line: units and bytes consumed, and
// a character read but not consumed yet.
struct LineScan {
  editor::text::CharCursor cursor;
  std::uint64_t units = 0;
  std::uint64_t bytes = 0;
  std::optional<char32_t> peeked;

  // The next character of the line; none at its end.
  std::optional<char32_t> peek() {
    if (!peeked) peeked = cursor.next();
    if (!peeked || *peeked == U'\n' || *peeked == U'\r') return std::nullopt;
    return peeked;
  }
  void consume(char32_t c, std::uint64_t width) {
    units += width;
    bytes += semantic_utf8_len(c);
    peeked.reset();
  }
};

std::optional<std::uint32_t> modifier_bit(const std::vector<std::string>& modifiers,
                                          std::string_view name) {
  const auto found = std::find(modifiers.begin(), modifiers.end(), name);
  if (found == modifiers.end()) return std::nullopt;
  return std::uint32_t{1} << static_cast<std::uint32_t>(found - modifiers.begin());
}

}  // namespace

std::optional<HighlightKind> semantic_kind(std::string_view type, bool readonly_static) {
  if (type == "namespace") return HighlightKind::Namespace;
  if (type == "type" || type == "class" || type == "enum" || type == "interface" ||
      type == "struct") {
    return HighlightKind::Type;
  }
  if (type == "typeParameter") return HighlightKind::TypeParameter;
  if (type == "parameter") return HighlightKind::Parameter;
  if (type == "variable")
    return readonly_static ? HighlightKind::Constant : HighlightKind::Variable;
  if (type == "property" || type == "event") {
    return readonly_static ? HighlightKind::Constant : HighlightKind::Property;
  }
  if (type == "enumMember") return HighlightKind::EnumMember;
  if (type == "function" || type == "method") return HighlightKind::Function;
  if (type == "macro") return HighlightKind::Macro;
  if (type == "keyword" || type == "modifier") return HighlightKind::Keyword;
  if (type == "comment") return HighlightKind::Comment;
  if (type == "string" || type == "regexp") return HighlightKind::String;
  if (type == "number") return HighlightKind::Number;
  if (type == "operator") return HighlightKind::Operator;
  if (type == "decorator") return HighlightKind::Attribute;
  if (type == "label") return HighlightKind::Label;
  return std::nullopt;
}

std::expected<std::vector<documents::TokenSpan>, std::string> semantic_ranges(
    const editor::text::Rope& text, const std::vector<lsp::semantic::Token>& tokens,
    const lsp::semantic::Provider& provider, lsp::PositionEncoding encoding) {
  const std::optional<std::uint32_t> readonly = modifier_bit(provider.token_modifiers, "readonly");
  const std::optional<std::uint32_t> fixed = modifier_bit(provider.token_modifiers, "static");
  std::vector<std::optional<HighlightKind>> kinds;
  kinds.reserve(provider.token_types.size());
  for (const std::string& type : provider.token_types)
    kinds.push_back(semantic_kind(type, false));
  std::vector<documents::TokenSpan> spans;
  if (tokens.empty()) return spans;

  const std::size_t line_count = text.len_lines();
  std::optional<std::uint32_t> current;
  std::uint64_t line_start = 0;
  LineScan scan;
  for (const lsp::semantic::Token& token : tokens) {
    if (!current || *current != token.line) {
      if (token.line >= line_count) {
        return std::unexpected(
            fmt::format("a token on line {} of {}", std::uint64_t{token.line} + 1, line_count));
      }
      current = token.line;
      line_start = text.line_to_byte(token.line);
      scan = LineScan{text.chars_at(text.line_to_char(token.line)), 0, 0, std::nullopt};
    }
    if (scan.units > token.start) continue;  // goes back or overlaps the one before
    bool placed = true;
    while (scan.units < token.start) {
      const std::optional<char32_t> c = scan.peek();
      if (!c) {
        placed = false;
        break;
      }
      const std::uint64_t width = semantic_unit_width(*c, encoding);
      if (scan.units + width > token.start) {
        return std::unexpected(fmt::format("a token starts inside a character on line {}",
                                           std::uint64_t{token.line} + 1));
      }
      scan.consume(*c, width);
    }
    if (!placed) continue;
    if (token.token_type >= kinds.size() || !kinds[token.token_type]) continue;
    const std::uint64_t start_byte = scan.bytes;
    const std::uint64_t end = std::uint64_t{token.start} + token.length;
    while (scan.units < end) {
      const std::optional<char32_t> c = scan.peek();
      if (!c) break;  // cut at the line's end
      scan.consume(*c, semantic_unit_width(*c, encoding));
    }
    HighlightKind kind = *kinds[token.token_type];
    if (readonly && fixed && (token.modifiers & *readonly) && (token.modifiers & *fixed)) {
      if (auto constant = semantic_kind(provider.token_types[token.token_type], true)) {
        kind = *constant;
      }
    }
    if (scan.bytes > start_byte) {
      spans.push_back(documents::TokenSpan{line_start + start_byte, line_start + scan.bytes, kind});
    }
  }
  return spans;
}

}  // namespace vem::workbench::language
