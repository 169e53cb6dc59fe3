#pragma once

// Myers' O(ND) difference algorithm over token ids, in its linear-space form
// (divide and conquer on the middle snake), with a deadline.
//
// Past the deadline no further middle snake is searched: every part still to
// be split is reported as one replacement after its common beginning and
// ending are taken off. The result then still turns old into new, only with
// fewer equal tokens than a minimal diff.

#include <span>
#include <vector>

#include "editor/diff/diff.h"
#include "editor/diff/tokens.h"

namespace vem::editor::diff {

// One step over token ranges; the steps cover both sequences in order, and
// changes between two equal steps form a single step.
struct TokenStep {
  DiffKind kind = DiffKind::Equal;
  Range old_tokens;
  Range new_tokens;
};

// The instant `time_limit` after now; a limit past the clock's range never
// expires, and a limit of zero or less has expired already.
Clock::time_point deadline_after(Clock::duration time_limit);

std::vector<TokenStep> diff_tokens(std::span<const TokenId> old_ids,
                                   std::span<const TokenId> new_ids, Clock::time_point deadline);

}  // namespace vem::editor::diff
