#pragma once

// One applied change of a text, in the terms of a tree-sitter input edit: byte
// offsets, and points of (line, byte column from the line's start). A
// document records one per change, in the order the changes were applied.

#include <cstdint>

namespace vem::editor::syntax {

struct TextPoint {
  std::uint64_t line = 0;
  std::uint64_t column = 0;  // in bytes

  friend bool operator==(const TextPoint&, const TextPoint&) = default;
};

struct TextEdit {
  std::uint64_t start_byte = 0;
  std::uint64_t old_end_byte = 0;  // end of the removed text, before the change
  std::uint64_t new_end_byte = 0;  // end of the inserted text, after the change
  TextPoint start_point;
  TextPoint old_end_point;
  TextPoint new_end_point;

  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

}  // namespace vem::editor::syntax
