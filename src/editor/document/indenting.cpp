#include <algorithm>

#include "editor/document/document.h"
#include "editor/text/lines.h"

namespace vem::editor::document {

using history::Change;
using selection::Range;

void Document::indent_selection() {
  const std::vector<Range>& ranges = selection.ranges();
  const bool spans_lines = std::any_of(ranges.begin(), ranges.end(), [this](const Range& r) {
    return text.char_to_line(r.start()) != text.char_to_line(r.end());
  });
  if (spans_lines) {
    const std::string unit = indent.unit_string();
    const std::vector<std::size_t> lines = touched_lines();
    std::vector<Change> changes;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      const std::size_t start = text.line_to_char(*line);
      if (text::line_end(text, *line) == start) continue;  // nothing on it to indent
      changes.push_back({start, "", unit});
    }
    apply_mapped(std::move(changes));
    return;
  }
  std::vector<Repl> repls;
  for (const Range& r : ranges) {
    std::string fill = "\t";
    if (const auto* spaces = std::get_if<Indent::Spaces>(&indent.unit)) {
      // To the next indentation stop, so the text after the cursor lines up.
      const std::size_t w = std::max<std::size_t>(spaces->width, 1);
      fill.assign(w - display_col(r.start()) % w, ' ');
    }
    repls.push_back({std::move(fill), r.start(), r.end()});
  }
  replace(std::move(repls), history::EditKind::Other);
}

void Document::outdent() {
  const std::size_t amount =
      std::max<std::size_t>(std::holds_alternative<Indent::Tabs>(indent.unit)
                                ? tab_size
                                : std::get<Indent::Spaces>(indent.unit).width,
                            1);
  const std::vector<std::size_t> lines = touched_lines();
  std::vector<Change> changes;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::size_t start = text.line_to_char(*line);
    const std::size_t end = text::line_end(text, *line);
    text::CharCursor cur = text.chars_at(start);
    std::size_t count = 0;
    while (count < amount && cur.pos() < end) {
      const char32_t c = *cur.next();
      if (c == U' ') {
        ++count;
        continue;
      }
      // A tab counts as a whole unit, unless spaces came before it.
      if (c == U'\t' && count == 0) count = 1;
      break;
    }
    if (count == 0) continue;
    changes.push_back({start, text.substr(start, start + count), ""});
  }
  apply_mapped(std::move(changes));
}

}  // namespace vem::editor::document
