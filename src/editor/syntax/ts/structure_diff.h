#pragma once

// Where two trees of the same text differ in structure, looked for within a
// window of lines only: what a screen needs after a reparse, at a cost that
// follows the window and the edit, not the file (tree-sitter's own changed
// ranges compare the whole of both trees).

#include <cstdint>
#include <vector>

#include "editor/syntax/ts/tree.h"

namespace vem::editor::syntax::ts {

// Lines [first, last] whose syntax may have changed.
struct ChangedLines {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};

// The lines in [first_line, end_line) where `next` differs in structure from
// `old`, which has been moved through the edits that led to next. Nodes that
// the reparse reused unchanged are skipped whole; a node whose kind, extent,
// field or number of children changed counts as changed over all its lines,
// while leaves of the same kind and extent count as the same (their text
// changed only where the edits were, which the caller knows). Sorted, without
// overlaps.
std::vector<ChangedLines> changed_lines_within(const Tree& old, const Tree& next,
                                               std::uint64_t first_line, std::uint64_t end_line);

}  // namespace vem::editor::syntax::ts
