#pragma once

// Fold regions from a language server's folding ranges, and how they follow
// the document's edits until the server sends new ones.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "editor/folding/fold_region.h"
#include "editor/history/change.h"

namespace vem::editor::folding {

// The regions of ranges given as (start line, end line): ranges that are
// empty, reversed or reach past the last line are dropped, of several with one
// start the longest is kept, and a range that starts inside another and ends
// after it is dropped, so the regions nest. At most limit regions, sorted by
// start; depths count the regions around each, 1 for an outermost one.
std::vector<FoldRegion> regions_from(std::span<const std::pair<std::size_t, std::size_t>> ranges,
                                     std::size_t line_count, std::size_t limit);

// Moves the regions through edits already applied, in order, and drops the
// regions that an edit closed up. Depths stay as they were.
void regions_follow(std::vector<FoldRegion>& regions, std::span<const history::TextEdit> edits);

}  // namespace vem::editor::folding
