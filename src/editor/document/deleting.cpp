#include <algorithm>

#include "editor/document/document.h"
#include "editor/document/typing.h"
#include "editor/text/grapheme.h"
#include "editor/text/words.h"

namespace vem::editor::document {

using history::EditKind;
using selection::Range;

namespace {

bool any_selected(const selection::Selection& s) {
  return std::any_of(s.ranges().begin(), s.ranges().end(),
                     [](const Range& r) { return !r.empty(); });
}

}  // namespace

void Document::delete_forward() {
  std::vector<Repl> repls;
  for (const Range& r : selection.ranges()) {
    const std::size_t end = r.empty() ? text::next_grapheme(text, r.head) : r.end();
    repls.push_back({"", r.start(), end});
  }
  replace_active(std::move(repls), any_selected(selection) ? EditKind::Other : EditKind::Deletion);
}

void Document::delete_backward() {
  std::vector<std::uint64_t> pending;
  if (auto_closers_stamp == edit_count) pending = auto_closers;
  const std::size_t len = len_chars();
  std::vector<Repl> repls;
  std::vector<typing::EditSpan> spans;
  for (const Range& r : selection.ranges()) {
    std::size_t from = r.start(), to = r.end();
    if (r.empty() && to > 0) {
      const std::size_t p = to;
      if (std::find(pending.begin(), pending.end(), p) != pending.end()) {
        // The char before the cursor goes with the closer that pairing put
        // after it.
        from = p - 1;
        to = std::min(p + 1, len);
      } else {
        from = text::prev_grapheme(text, p);
        const auto* spaces = std::get_if<Indent::Spaces>(&indent.unit);
        const std::size_t line_start = text.line_to_char(text.char_to_line(p));
        if (spaces && spaces->width >= 1 && p > line_start &&
            text.substr(line_start, p).find_first_not_of(' ') == std::string::npos) {
          // Back to the previous indentation stop.
          from = p - ((p - line_start - 1) % spaces->width) - 1;
        }
      }
    }
    if (from == to) continue;
    repls.push_back({"", from, to});
    spans.push_back({from, to - from, 0});
  }
  replace(std::move(repls), any_selected(selection) ? EditKind::Other : EditKind::Deletion);
  auto_closers = typing::remap(pending, spans);
  auto_closers_stamp = edit_count;
}

void Document::delete_word_forward() {
  std::vector<Repl> repls;
  for (const Range& r : selection.ranges()) {
    const std::size_t end = r.empty() ? text::next_word_end(text, r.head) : r.end();
    repls.push_back({"", r.start(), end});
  }
  replace_active(std::move(repls), EditKind::Other);
}

void Document::delete_word_backward() {
  std::vector<Repl> repls;
  for (const Range& r : selection.ranges()) {
    const std::size_t start = r.empty() ? text::prev_word_start(text, r.head) : r.start();
    repls.push_back({"", start, r.end()});
  }
  replace_active(std::move(repls), EditKind::Other);
}

}  // namespace vem::editor::document
