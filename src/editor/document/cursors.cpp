#include <algorithm>

#include "editor/document/document.h"
#include "editor/text/words.h"

namespace vem::editor::document {

using selection::Range;
using selection::Selection;

void Document::select_column(std::uint64_t anchor_line, std::uint64_t anchor_column,
                             std::uint64_t head_line, std::uint64_t head_column) {
  const std::size_t last = std::min<std::size_t>(std::max(anchor_line, head_line), len_lines() - 1);
  // Lines wholly past the text come down to the last line with the other end.
  const std::size_t first = std::min<std::size_t>(std::min(anchor_line, head_line), last);
  std::vector<Range> ranges;
  for (std::size_t line = first; line <= last; ++line)
    ranges.push_back(Range::span(pos_at_display(line, anchor_column, true),
                                 pos_at_display(line, head_column, true)));
  const std::size_t primary = head_line >= anchor_line ? ranges.size() - 1 : 0;
  selection = Selection(std::move(ranges), primary);
}

void Document::add_cursors_vertical(bool up) {
  std::vector<Range> ranges = selection.ranges();
  for (Range& r : ranges)
    if (r.empty() && !r.goal) r.goal = display_col(r.head);
  const std::size_t last_line = len_lines() - 1;
  std::vector<Range> added;
  for (const Range& r : ranges) {
    const std::size_t line = text.char_to_line(r.head);
    if (up ? line == 0 : line == last_line) continue;
    const std::size_t column = r.goal ? *r.goal : display_col(r.head);
    const std::size_t at = pos_at_display(up ? line - 1 : line + 1, column, false);
    added.push_back(Range{column, at, at});
  }
  if (added.empty()) return;
  // The new cursor farthest in the direction of travel becomes primary.
  const std::size_t primary = ranges.size() + (up ? 0 : added.size() - 1);
  ranges.insert(ranges.end(), added.begin(), added.end());
  selection = Selection(std::move(ranges), primary);
}

bool Document::add_next_occurrence() {
  const std::vector<Range>& ranges = selection.ranges();
  if (std::any_of(ranges.begin(), ranges.end(), [](const Range& r) { return r.empty(); })) {
    std::vector<Range> words;
    for (const Range& r : ranges) {
      if (!r.empty()) {
        words.push_back(r);
        continue;
      }
      const auto [start, end] = text::word_at(text, r.head);
      words.push_back(Range::span(start, end));
    }
    Selection next(std::move(words), selection.primary_index());
    const bool changed = next != selection;
    selection = std::move(next);
    return changed;
  }

  const Range& primary = selection.primary();
  const std::string whole = text.to_string();
  const std::string needle = text.substr(primary.start(), primary.end());
  const std::size_t primary_end = text.char_to_byte(primary.end());
  // Behind the primary range first, then from the top, each part searched
  // only for matches wholly inside it.
  const std::pair<std::size_t, std::size_t> parts[] = {{primary_end, whole.size()},
                                                       {0, primary_end}};
  for (const auto& [from, to] : parts) {
    const std::string_view part = std::string_view(whole).substr(0, to);
    for (std::size_t at = part.find(needle, from); at != std::string_view::npos;
         at = part.find(needle, at + std::max<std::size_t>(needle.size(), 1))) {
      const std::size_t start = text.byte_to_char(at);
      const bool taken = std::any_of(ranges.begin(), ranges.end(),
                                     [start](const Range& r) { return r.start() == start; });
      if (taken) continue;
      selection = Selection::with_added(
          selection, Range::span(start, start + (primary.end() - primary.start())));
      return true;
    }
  }
  return false;
}

}  // namespace vem::editor::document
