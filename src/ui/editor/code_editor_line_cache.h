#pragma once

// The per-line layout that the code editor reuses between frames: each line's
// text, its display width, checkpoints from which any char offset or display
// column is found by walking at most a stretch of the line, and its wrap
// segments at the current wrap width. A very long line is therefore walked
// once after each edit, not once per frame or per query. Any edit, a new tab
// width or another document drops the whole cache.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/document/document.h"

namespace vem::ui::editor {

// A grapheme boundary of a line: byte and char offsets and its display column.
struct LinePoint {
  std::size_t byte = 0;
  std::size_t chars = 0;
  std::size_t column = 0;
};

// One wrap segment: where it starts, as a char offset and a display column.
struct WrapSegment {
  std::size_t chars = 0;
  std::size_t column = 0;
  friend bool operator==(const WrapSegment&, const WrapSegment&) = default;
};

struct LineLayout {
  std::string text;
  std::size_t chars = 0;
  std::size_t width = 0;               // display columns of the whole line
  std::vector<LinePoint> checkpoints;  // the first at 0, then one every stretch
  std::size_t wrap_columns = 0;        // what `segments` was made for; 0 none yet
  std::vector<WrapSegment> segments;

  // The boundary at or before the char offset (clamped to the line).
  LinePoint at_char(std::size_t chars, std::size_t tab_width) const;
  // The boundary of the grapheme shown at the column, or the line's end past it.
  LinePoint at_column(std::size_t column, std::size_t tab_width) const;
};

class LineCache {
 public:
  // Drops everything when the document, its text or its tab width changed.
  void follow(std::uint64_t document, const vem::editor::document::Document& doc);
  const LineLayout& line(const vem::editor::document::Document& doc, std::size_t line);
  // The wrap segments of the line at the width; the first is (0, 0).
  const std::vector<WrapSegment>& wrapped(const vem::editor::document::Document& doc,
                                          std::size_t line, std::size_t wrap_columns);
  std::size_t tab_width() const { return tab_width_; }

 private:
  LineLayout& entry(const vem::editor::document::Document& doc, std::size_t line);

  std::unordered_map<std::size_t, LineLayout> lines_;
  std::uint64_t document_ = 0;
  std::uint64_t edits_ = 0;
  std::size_t length_ = 0;
  std::size_t tab_width_ = 4;
  bool valid_ = false;
};

}  // namespace vem::ui::editor
