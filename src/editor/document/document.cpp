#include "editor/document/document.h"

#include <algorithm>

#include "editor/display/columns.h"
#include "editor/text/grapheme.h"
#include "editor/text/line_endings.h"
#include "editor/text/lines.h"
#include "editor/text/words.h"

namespace vem::editor::document {

using selection::Range;
using selection::Selection;

Document Document::from_disk(std::string_view file_text) {
  text::NormalizedText normalized = text::normalize_line_endings(file_text, false);
  Document doc;
  doc.text = text::Rope(normalized.text);
  doc.crlf = normalized.crlf;
  return doc;
}

std::string Document::line_text(std::size_t line) const {
  if (line >= len_lines()) return {};
  return text.substr(text.line_to_char(line), text::line_end(text, line));
}

std::pair<std::size_t, std::size_t> Document::line_col(std::size_t pos) const {
  pos = std::min(pos, len_chars());
  const std::size_t line = text.char_to_line(pos);
  return {line, pos - text.line_to_char(line)};
}

std::size_t Document::align(std::size_t pos) const {
  const std::size_t len = len_chars();
  pos = std::min(pos, len);
  if (pos == 0 || pos == len) return pos;
  const std::size_t before = text::prev_grapheme(text, pos);
  return text::next_grapheme(text, before) == pos ? pos : before;
}

std::size_t Document::pos_at(std::size_t line, std::size_t column) const {
  line = std::min(line, len_lines() - 1);
  const std::size_t start = text.line_to_char(line);
  const std::size_t end = text::line_end(text, line);
  return align(std::min(end, start + column));
}

std::size_t Document::display_col(std::size_t pos) const {
  const auto [line, column] = line_col(pos);
  return display::col_of(line_text(line), column, tab_size);
}

std::size_t Document::pos_at_display(std::size_t line, std::size_t display_column,
                                     bool nearest) const {
  line = std::min(line, len_lines() - 1);
  return text.line_to_char(line) +
         display::char_at_col(line_text(line), display_column, tab_size, nearest);
}

Selection Document::aligned(const Selection& s) const {
  std::vector<Range> ranges = s.ranges();
  for (Range& r : ranges) {
    r.anchor = align(r.anchor);
    r.head = align(r.head);
  }
  return Selection(std::move(ranges), s.primary_index());
}

std::vector<Range> Document::clamped(const Selection& s) const {
  std::vector<Range> ranges = s.ranges();
  for (Range& r : ranges) {
    r.anchor = std::min(r.anchor, len_chars());
    r.head = std::min(r.head, len_chars());
  }
  return ranges;
}

void Document::set_selection(const Selection& s) {
  selection = aligned(s);
  history.sealed = true;
}

Selection Document::swap_selection(const Selection& s) {
  return std::exchange(selection, aligned(s));
}

void Document::set_cursor(std::size_t pos, bool extend) {
  pos = std::min(pos, len_chars());
  const std::size_t anchor = extend ? selection.primary().anchor : pos;
  selection = Selection({Range::span(anchor, pos)}, 0);
  history.sealed = true;
}

void Document::add_cursor(std::size_t pos) {
  selection = Selection::with_added(selection, Range::cursor(std::min(pos, len_chars())));
  history.sealed = true;
}

void Document::select_all() {
  selection = Selection({Range::span(0, len_chars())}, 0);
  history.sealed = true;
}

void Document::select_range(std::size_t anchor, std::size_t head) {
  selection =
      Selection({Range::span(std::min(anchor, len_chars()), std::min(head, len_chars()))}, 0);
  history.sealed = true;
}

void Document::select_line_at(std::size_t pos) {
  const std::size_t line = text.char_to_line(std::min(pos, len_chars()));
  selection = Selection({Range::span(text.line_to_char(line), text.line_to_char(line + 1))}, 0);
  history.sealed = true;
}

void Document::select_word_at(std::size_t pos) {
  const auto [start, end] = text::word_at(text, pos);
  selection = Selection({Range::span(start, end)}, 0);
  history.sealed = true;
}

void Document::collapse_selection() {
  if (selection.ranges().size() == 1) {
    selection = Selection({Range::cursor(selection.primary().head)}, 0);
  } else {
    selection = Selection({selection.primary()}, 0);
  }
  history.sealed = true;
}

std::string Document::selected_text() const {
  std::string out;
  bool first = true;
  for (const Range& r : selection.ranges()) {
    if (r.empty()) continue;
    if (!first) out.push_back('\n');
    out += text.substr(r.start(), r.end());
    first = false;
  }
  return out;
}

std::vector<std::size_t> Document::touched_lines() const {
  std::vector<std::size_t> lines;
  for (const Range& r : selection.ranges()) {
    const std::size_t l1 = text.char_to_line(r.start());
    std::size_t l2 = text.char_to_line(r.end());
    if (l1 < l2 && text.line_to_char(l2) == r.end()) --l2;
    for (std::size_t l = l1; l <= l2; ++l)
      if (lines.empty() || l > lines.back()) lines.push_back(l);
  }
  return lines;
}

void Document::track_sync(bool enabled) {
  sync.reset();
  if (enabled) sync.emplace();
}

}  // namespace vem::editor::document
