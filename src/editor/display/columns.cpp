#include "editor/display/columns.h"

#include "core/unicode/grapheme.h"
#include "core/unicode/utf8.h"
#include "core/unicode/width.h"

namespace vem::editor::display {
namespace {

// Walks the graphemes of a line up to a lone "\n", calling
// step(grapheme, char offset of its start, column where it starts, width);
// a step that returns true stops the walk. Returns the char offset reached.
template <class Step>
std::size_t walk(std::string_view line, std::size_t tab_width, Step step) {
  core::unicode::GraphemeWalker walker(line);
  std::size_t offset = 0, column = 0;
  for (std::string_view g = walker.next(); !g.empty() && g != "\n"; g = walker.next()) {
    const std::size_t w = grapheme_width(g, column, tab_width);
    if (step(g, offset, column, w)) break;
    column += w;
    offset += core::unicode::scalar_count(g);
  }
  return offset;
}

}  // namespace

std::size_t grapheme_width(std::string_view grapheme, std::size_t column, std::size_t tab_width) {
  return core::unicode::grapheme_width(grapheme, column, tab_width);
}

std::size_t col_of(std::string_view line, std::size_t char_offset, std::size_t tab_width) {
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
  std::size_t found = 0;
  bool inside = false;
  const std::size_t end = walk(
      line, tab_width, [&](std::string_view g, std::size_t offset, std::size_t s, std::size_t w) {
        if (x >= s + w) return false;
        inside = true;
        // With nearest, the right half of the grapheme (past its middle column)
        // gives the offset after it.
        found = nearest && w - 1 < 2 * (x - s) ? offset + core::unicode::scalar_count(g) : offset;
        return true;
      });
  // Past the last grapheme: the line's length before any "\n".
  return inside ? found : end;
}

}  // namespace vem::editor::display
