#pragma once

// Grapheme boundaries: Unicode extended grapheme clusters (UAX #29).
//
// Segmentation runs ICU's character break iterator over a UTF-16 copy of a
// window of text around the position, widened while a cluster reaches the
// window's edge. This is the one place that knows how graphemes are found.

#include <cstddef>
#include <string_view>
#include <vector>

#include "editor/text/rope.h"

namespace vem::editor::text {

// The next grapheme boundary after the position; len at or past len.
std::size_t next_grapheme(const Rope& rope, std::size_t pos);

// The previous grapheme boundary before min(pos, len); 0 gives 0.
std::size_t prev_grapheme(const Rope& rope, std::size_t pos);

// Byte offsets just past each grapheme of a short text, in order; the last is
// the text's size. Empty for an empty text.
std::vector<std::size_t> grapheme_ends(std::string_view text);

}  // namespace vem::editor::text
