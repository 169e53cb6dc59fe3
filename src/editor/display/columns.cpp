#include "editor/display/columns.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "editor/text/grapheme.h"
#include "editor/text/utf8.h"

namespace vem::editor::display {
namespace {

namespace utf8 = text::utf8;

bool is_control(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// Width of one char on its own: 2 for wide, fullwidth and emoji-presentation
// chars, 0 for marks, format chars and Hangul medial and final jamo, else 1.
std::size_t char_width(char32_t c) {
  if (c < 0x300) return 1;
  const auto u = static_cast<UChar32>(c);
  switch (u_charType(u)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
      return 0;
    default:
      break;
  }
  if (c >= 0x1160 && c <= 0x11FF) return 0;
  const int eaw = u_getIntPropertyValue(u, UCHAR_EAST_ASIAN_WIDTH);
  if (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) return 2;
  if (u_hasBinaryProperty(u, UCHAR_EMOJI_PRESENTATION)) return 2;
  return 1;
}

// Walks the graphemes of a line up to a lone "\n", calling
// step(grapheme, char offset of its start, column where it starts, width);
// a step that returns true stops the walk. Returns the column reached.
template <class Step>
std::size_t walk(std::string_view line, std::size_t tab_width, Step step) {
  std::size_t from = 0, offset = 0, column = 0;
  for (const std::size_t end : text::grapheme_ends(line)) {
    const std::string_view g = line.substr(from, end - from);
    if (g == "\n") break;
    const std::size_t w = grapheme_width(g, column, tab_width);
    if (step(g, offset, column, w)) return column;
    column += w;
    offset += utf8::count_chars(g);
    from = end;
  }
  return column;
}

}  // namespace

std::size_t grapheme_width(std::string_view g, std::size_t column, std::size_t tab_width) {
  if (g == "\t") {
    const std::size_t t = std::max<std::size_t>(tab_width, 1);
    return t - column % t;
  }
  if (g == "\n" || g == "\r" || g == "\r\n") return 0;
  std::size_t width = 0;
  bool controls_only = true;
  bool emoji_style = false;
  for (std::size_t i = 0; i < g.size();
       i += utf8::sequence_length(static_cast<unsigned char>(g[i]))) {
    const char32_t c = utf8::decode(g, i);
    controls_only = controls_only && is_control(c);
    // A variation selector 16 or a keycap asks for the emoji's wide form.
    emoji_style = emoji_style || c == 0xFE0F || c == 0x20E3;
    width += char_width(c);
  }
  if (emoji_style) width = 2;
  width = std::min<std::size_t>(width, 2);
  if (width == 0) return controls_only ? 1 : 0;
  return width;
}

std::size_t col_of(std::string_view line, std::size_t char_offset, std::size_t tab_width) {
  if (char_offset == 0) return 0;
  std::size_t reached = 0;
  walk(line, tab_width,
       [&](std::string_view, std::size_t offset, std::size_t column, std::size_t w) {
         if (offset >= char_offset) return true;
         reached = column + w;
         return false;
       });
  return reached;
}

std::size_t char_at_col(std::string_view line, std::size_t x, std::size_t tab_width, bool nearest) {
  std::size_t result = 0;
  bool found = false;
  std::size_t chars = 0;
  walk(line, tab_width, [&](std::string_view g, std::size_t offset, std::size_t s, std::size_t w) {
    chars = offset + utf8::count_chars(g);
    if (x < s + w) {
      found = true;
      result = nearest && w - 1 < 2 * (x - s) ? chars : offset;
      return true;
    }
    return false;
  });
  if (found) return result;
  // Past the last grapheme: the line's length before any "\n".
  return chars;
}

}  // namespace vem::editor::display
