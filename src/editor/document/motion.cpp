#include <algorithm>

#include "editor/display/columns.h"
#include "editor/document/document.h"
#include "editor/text/grapheme.h"
#include "editor/text/lines.h"
#include "editor/text/words.h"

namespace vem::editor::document {

using selection::Range;
using selection::Selection;

void Document::move_cursor(Motion motion, std::size_t count, bool extend) {
  const std::size_t n = std::max<std::size_t>(count, 1);
  const std::size_t len = len_chars();
  const std::size_t last_line = len_lines() - 1;
  std::vector<Range> moved;
  moved.reserve(selection.ranges().size());
  for (const Range& r : selection.ranges()) {
    const std::size_t a = r.anchor, h = r.head;
    std::size_t to = h;
    std::optional<std::size_t> goal;
    switch (motion) {
      case Motion::Left:
        to = extend || r.empty() ? text::prev_grapheme(text, h) : std::min(a, h);
        break;
      case Motion::Right:
        to = extend || r.empty() ? text::next_grapheme(text, h) : std::max(a, h);
        break;
      case Motion::WordLeft:
        to = text::prev_word_start(text, h);
        break;
      case Motion::WordRight:
        to = text::next_word_end(text, h);
        break;
      case Motion::Up:
      case Motion::Down:
      case Motion::PageUp:
      case Motion::PageDown: {
        const std::size_t line = text.char_to_line(h);
        goal = r.goal ? *r.goal
                      : display::col_of(line_text(line), h - text.line_to_char(line), tab_size);
        const std::size_t distance = motion == Motion::Up || motion == Motion::Down ? 1 : n;
        const bool up = motion == Motion::Up || motion == Motion::PageUp;
        if (up && line == 0) {
          to = 0;
        } else if (!up && line == last_line) {
          to = len;
        } else {
          const std::size_t target =
              up ? line - std::min(line, distance) : std::min(last_line, line + distance);
          to = text.line_to_char(target) +
               display::char_at_col(line_text(target), *goal, tab_size, false);
        }
        break;
      }
      case Motion::LineStart: {
        const std::size_t line = text.char_to_line(h);
        const std::size_t first = text::first_non_whitespace(text, line);
        to = h == first ? text.line_to_char(line) : first;
        break;
      }
      case Motion::LineEnd:
        to = text::line_end(text, text.char_to_line(h));
        break;
      case Motion::DocStart:
        to = 0;
        break;
      case Motion::DocEnd:
        to = len;
        break;
    }
    moved.push_back(Range{goal, extend ? a : to, to});
  }
  selection = Selection(std::move(moved), selection.primary_index());
  history.sealed = true;
}

}  // namespace vem::editor::document
