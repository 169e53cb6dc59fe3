#pragma once

// The one stretch in which two texts differ, found from both ends without a
// diff, in byte offsets on char boundaries.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vem::editor::diff {

// Old [start, old_end) was replaced by new [start, new_end); what precedes
// `start` and what follows the two ends is common to both texts.
struct DifferingStretch {
  std::size_t start = 0;
  std::size_t old_end = 0;
  std::size_t new_end = 0;
};

// None when the texts are equal.
std::optional<DifferingStretch> differing_stretch(std::string_view old_text,
                                                  std::string_view new_text);

}  // namespace vem::editor::diff
