#pragma once

// The highlights of the lines on screen, kept between frames so that after
// an edit only the lines that the edit or the reparse changed are queried
// again: a keystroke's highlighting costs what it changed, not a screen.
//
// A line's spans are kept relative to the line's first char, so lines whose
// text stays the same keep their spans while the lines above them change.

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "editor/syntax/highlight.h"
#include "editor/syntax/text_edit.h"
#include "editor/syntax/text_source.h"
#include "editor/syntax/ts/syntax.h"

namespace vem::editor::syntax::ts {

class HighlightCache {
 public:
  // Follows edits already applied to the text, in the order applied: the
  // lines they touched are forgotten, the lines after them move.
  void edit(std::span<const TextEdit> edits);
  // Forgets the lines where the tree changed (Syntax::take_changed_lines).
  void forget(std::span<const ChangedLines> changed);
  void clear() { lines_.clear(); }
  // Lines [first, end) from the first kept line to the last, the only ones
  // whose changes matter to it (Syntax::watch_lines); empty when none is kept.
  std::pair<std::uint64_t, std::uint64_t> kept_lines() const {
    if (lines_.empty()) return {0, 0};
    return {lines_.begin()->first, lines_.rbegin()->first + 1};
  }

  // What syntax.highlights(text, first_line, end_line) gives, querying only
  // the lines not kept. Only the lines of the latest range are kept after.
  std::vector<Span> highlights(const Syntax& syntax, const TextSource& text,
                               std::uint64_t first_line, std::uint64_t end_line);

 private:
  struct LineSpan {
    std::uint64_t start = 0;  // chars from the line's first char
    std::uint64_t end = 0;
    HighlightKind kind = HighlightKind::Comment;
  };
  std::map<std::uint64_t, std::vector<LineSpan>> lines_;
};

}  // namespace vem::editor::syntax::ts
