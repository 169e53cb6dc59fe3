#pragma once

// One applied text change, and the two descriptions of it that the owner of
// a document takes after each edit: for the syntax tree (bytes and points)
// and for folds and views (chars).

#include <cstddef>
#include <cstdint>
#include <string>

namespace vem::editor::history {

// One contiguous change at one moment: `removed` starts at `pos` in the text
// as it is when the change applies, and `inserted` takes its place.
struct Change {
  std::size_t pos = 0;
  std::string removed;
  std::string inserted;

  friend bool operator==(const Change&, const Change&) = default;
};

// How an undo step was made, which decides whether the next one merges in.
enum class EditKind : std::uint8_t {
  Typing = 0,    // one grapheme typed at plain cursors
  Deletion = 1,  // Delete or Backspace of one grapheme at plain cursors
  Other = 2,     // never merged
};

// A position as tree-sitter counts it: line and byte column.
struct Point {
  std::uint64_t line = 0;
  std::uint64_t column = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// A change in the terms of a tree-sitter input edit.
struct TextEdit {
  std::uint64_t start_byte = 0;
  std::uint64_t old_end_byte = 0;  // end of the removed text, before the change
  std::uint64_t new_end_byte = 0;  // end of the inserted text, after the change
  Point start_point;
  Point old_end_point;
  Point new_end_point;

  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The same change in chars.
struct CharEdit {
  std::uint64_t at = 0;
  std::uint64_t removed_len = 0;
  std::uint64_t inserted_len = 0;

  friend bool operator==(const CharEdit&, const CharEdit&) = default;
};

}  // namespace vem::editor::history
