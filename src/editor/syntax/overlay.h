#pragma once

// Lays one span list over another: a language server's semantic tokens over
// the spans of the syntax tree.

#include <vector>

#include "editor/syntax/highlight.h"

namespace vem::editor::syntax {

// The spans of base with every stretch that a span of over covers cut out,
// plus all the spans of over, sorted by start (for equal starts the pieces of
// base come first). Both lists must be sorted by start without overlaps; a
// base span with start >= end is dropped.
std::vector<Span> overlay(const std::vector<Span>& base, const std::vector<Span>& over);

}  // namespace vem::editor::syntax
