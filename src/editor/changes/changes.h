#pragma once

// Change marks: the lines of a document that differ from a base version of
// it (the file as last committed), for the gutter, change previews and
// reverting a change.
//
// Lines are those of a document, broken at "\n" only and numbered from 0; a
// line number at or past the text's line count stands for the text's end.
// Line diffs take plain text; the functions on one change read ropes, as
// documents and snapshots of them hold their text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/diff/diff.h"
#include "editor/text/rope.h"

namespace vem::editor::changes {

using diff::Range;

enum class ChangeKind : std::uint8_t { Added = 0, Modified = 1, Deleted = 2 };

// One change mark of the current text against the base text.
struct LineChange {
  // The current lines the change covers; empty for a deletion, whose start is
  // the line before which base lines were removed.
  Range lines;
  // The base lines that were there instead; empty for an addition.
  Range base;
  ChangeKind kind = ChangeKind::Modified;
  friend bool operator==(const LineChange&, const LineChange&) = default;
};

// The changes of `current` against `base`, from a line diff with the given
// time limit: sorted by line and not overlapping.
std::vector<LineChange> line_changes(std::string_view base, std::string_view current,
                                     diff::Clock::duration time_limit);

// The index of the change that covers `line`: a deletion covers the line its
// mark sits on, any other change the lines of its range.
std::optional<std::size_t> change_at(const std::vector<LineChange>& changes, std::size_t line);

// The lines [lines.start, lines.end) of `text` with their line breaks.
std::string lines_text(const text::Rope& text, Range lines);

// Replace the chars `range` of the current text by `text`.
struct RevertEdit {
  Range range;
  std::string text;
  friend bool operator==(const RevertEdit&, const RevertEdit&) = default;
};

// The edit that puts the change's base lines back into `current`, or none
// when the change's current lines are no longer `expected`: the text the
// caller showed for them, so that a stale change is never reverted.
std::optional<RevertEdit> revert_edit(const LineChange& change, const text::Rope& base,
                                      const text::Rope& current, std::string_view expected);

}  // namespace vem::editor::changes
