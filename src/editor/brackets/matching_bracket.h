#pragma once

// The bracket pair next to the cursor, which the editor view marks. The
// document's syntax tree decides first, so that brackets in strings and
// comments never pair; where there is no tree, or the tree cannot tell, the
// brackets of the plain text are counted instead.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "editor/syntax/ts/syntax.h"
#include "editor/text/rope.h"

namespace vem::editor::brackets {

// How many chars a count reads in one direction, the bracket itself
// included, before it gives up.
inline constexpr std::size_t kScanLimit = 100000;

struct BracketPair {
  std::uint64_t open = 0;   // char position of the opening bracket
  std::uint64_t close = 0;  // and of the closing one

  friend bool operator==(const BracketPair&, const BracketPair&) = default;
};

// The pair of the bracket just before the cursor, else of the one at the
// cursor; none when neither pairs. Syntax is null for a document without a
// tree.
std::optional<BracketPair> matching_bracket(const text::Rope& text,
                                            const syntax::ts::Syntax* syntax, std::uint64_t cursor);

}  // namespace vem::editor::brackets
