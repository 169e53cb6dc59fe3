#pragma once

// Keeping remembered char positions (the closers that auto-pairing inserted)
// in step with the edits that typing and Backspace make.

#include <cstdint>
#include <span>
#include <vector>

namespace vem::editor::document::typing {

// One edit in the coordinates of the text before it: `removed` chars at
// `start` gave way to `inserted` chars.
struct EditSpan {
  std::uint64_t start = 0;
  std::uint64_t removed = 0;
  std::uint64_t inserted = 0;
};

// The positions after the edits, in input order. A position inside removed
// text is dropped; one at the start of an insertion moves behind it.
std::vector<std::uint64_t> remap(std::span<const std::uint64_t> positions,
                                 std::span<const EditSpan> spans);

}  // namespace vem::editor::document::typing
