#pragma once

// Blocks of lines by indentation, which every file has: a block starts at a
// line whose next non-blank line is indented deeper, and ends at its last
// non-blank line indented deeper than the header, so blank lines between the
// body and what follows stay outside it. Blank lines (nothing but spaces and
// tabs) never start or end a block. Lines are 0-based lines of the rope.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/folding/fold_region.h"
#include "editor/text/rope.h"

namespace vem::editor::folding {

// The display width of the line's indentation of spaces and tabs (a tab
// reaches the next multiple of tab_width; 0 acts as 1); none for a blank line
// or a line past the end. Other white space, such as a form feed or a
// no-break space, counts as content.
std::optional<std::uint64_t> indent_of(const text::Rope& text, std::size_t line,
                                       std::uint64_t tab_width);

// Whether a block starts at the line.
bool can_fold(const text::Rope& text, std::size_t line, std::uint64_t tab_width);

// The last line of the block that starts at the line; none when none does.
std::optional<std::size_t> fold_end(const text::Rope& text, std::size_t line,
                                    std::uint64_t tab_width);

// Every block of the text, sorted by header line.
std::vector<FoldRegion> all_regions(const text::Rope& text, std::uint64_t tab_width);

}  // namespace vem::editor::folding
