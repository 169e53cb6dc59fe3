#pragma once

// Flattening the overlapping captures of a highlight query into spans.

#include <cstdint>
#include <vector>

#include "editor/syntax/highlight.h"
#include "editor/syntax/ts/paint.h"

namespace vem::editor::syntax::ts {

// One painting capture of a passing match, its byte range already clipped to
// the highlighted range (start < end).
struct CaptureEntry {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint32_t pattern = 0;  // pattern index of the match
  Paint paint = Paint::Plain;
  // The captured node's own range, which orders the entries: so a line gets
  // the same colours whichever range of lines it is highlighted in. Ordering
  // by the clipped range would let captures that begin above the range trade
  // places as the view scrolls.
  std::uint64_t node_start = 0;
  std::uint64_t node_end = 0;
};

// Resolves the entries into a start-sorted list of spans without overlaps, in
// the entries' byte offsets, from byte offset `from` on. An inner capture
// (its node starting later, or at the same byte and ending earlier) colours over the
// enclosing one; of two captures of the same stretch the later pattern wins;
// a capture reaching past the end of its enclosing one is cut there; a
// Paint::Plain capture leaves its stretch uncoloured; neighbouring stretches
// of one kind come out as one span.
std::vector<Span> resolve_captures(std::vector<CaptureEntry> entries, std::uint64_t from);

}  // namespace vem::editor::syntax::ts
