#pragma once

#include <cstddef>

#include "editor/history/change.h"
#include "editor/text/rope.h"

namespace vem::editor::history {

struct BytePoint {
  std::size_t byte = 0;  // byte offset in the text
  std::size_t line = 0;
  std::size_t column = 0;  // bytes from the line's start

  friend bool operator==(const BytePoint&, const BytePoint&) = default;
};

// Where a char index lies in bytes.
BytePoint byte_point(const text::Rope& rope, std::size_t char_index);

// Applies the change to the rope and describes it. The change is trusted:
// its removed text is not compared with the rope, only its length counts.
TextEdit apply_change(text::Rope& rope, const Change& change);

}  // namespace vem::editor::history
