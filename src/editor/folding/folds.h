#pragma once

// The collapsed regions of a document's view: each hides the lines after its
// header up to its end, inclusive. Regions are kept sorted by header and never
// overlap or nest, which is what lets the editor view find hidden lines and
// screen rows with a walk or a binary search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editor/history/change.h"

namespace vem::editor::folding {

struct CollapsedRegion {
  std::size_t start = 0;  // the header line, still visible
  std::size_t end = 0;    // the last hidden line, after start

  friend bool operator==(const CollapsedRegion&, const CollapsedRegion&) = default;
};

class Folds {
 public:
  // Collapses start to end. Refused (false) when start is not before end or
  // when start is hidden in, or is the last line of, a collapsed region.
  // Regions whose header lies in the new one, an older fold of the same
  // header among them, give way to it.
  bool fold(std::size_t start, std::size_t end);
  // Expands the region whose header is the line; false when there is none.
  bool unfold(std::size_t start);

  // The end of the region whose header is the line.
  std::optional<std::size_t> collapsed_at(std::size_t line) const;
  // The nearest visible line above the line (a hidden line counts from its
  // header); none at the top.
  std::optional<std::size_t> prev_visible(std::size_t line) const;
  // The screen row of the line when hidden lines take no rows; a hidden line
  // is on its header's row.
  std::uint64_t row_of(std::size_t line) const;

  // Follows edits already applied, in order: a region below an edit (whole
  // lines added or removed right above the header included) moves with it, an
  // edit after a region or within its header line that adds or removes no
  // line leaves it, and an edit that reaches into it expands it.
  void apply_edits(std::span<const history::TextEdit> edits);

  const std::vector<CollapsedRegion>& regions() const { return regions_; }

 private:
  // The region that hides the line (start < line <= end).
  const CollapsedRegion* hiding(std::size_t line) const;

  std::vector<CollapsedRegion> regions_;
};

}  // namespace vem::editor::folding
