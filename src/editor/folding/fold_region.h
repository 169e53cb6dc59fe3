#pragma once

// A block of lines that can be folded, from the text's indentation or from a
// language server: the header line that stays visible, the block's last line
// and how deeply it nests.

#include <cstddef>

namespace vem::editor::folding {

struct FoldRegion {
  std::size_t start = 0;  // the header line
  std::size_t end = 0;    // the block's last line, after start
  std::size_t depth = 1;  // 1 for an outermost block

  friend bool operator==(const FoldRegion&, const FoldRegion&) = default;
};

}  // namespace vem::editor::folding
