#pragma once

// Grapheme boundaries in the rope: Unicode extended grapheme clusters
// (UAX #29), found by the shared segmenter reading the rope chunk by chunk.

#include <cstddef>

#include "editor/text/rope.h"

namespace vem::editor::text {

// The next grapheme boundary after the position; len at or past len.
std::size_t next_grapheme(const Rope& rope, std::size_t pos);

// The previous grapheme boundary before min(pos, len); 0 gives 0.
std::size_t prev_grapheme(const Rope& rope, std::size_t pos);

}  // namespace vem::editor::text
