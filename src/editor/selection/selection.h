#pragma once

// The multi-cursor selection of a document: ranges kept sorted by
// (start, end) and free of overlaps, one of them primary. Positions are char
// indices; clamping to a text and grapheme alignment are the document's job.

#include <cstddef>
#include <optional>
#include <vector>

namespace vem::editor::selection {

struct Range {
  // Display column remembered by vertical motion; absent until one sets it.
  std::optional<std::size_t> goal;
  std::size_t anchor = 0;  // where the range was started
  std::size_t head = 0;    // the cursor itself

  static Range cursor(std::size_t pos) { return {std::nullopt, pos, pos}; }
  static Range span(std::size_t anchor, std::size_t head) { return {std::nullopt, anchor, head}; }

  std::size_t start() const { return anchor < head ? anchor : head; }
  std::size_t end() const { return anchor < head ? head : anchor; }
  bool empty() const { return anchor == head; }
  bool backward() const { return head < anchor; }

  friend bool operator==(const Range&, const Range&) = default;
};

class Selection {
 public:
  // One cursor at 0.
  Selection() : ranges_{Range::cursor(0)} {}

  // An empty list gives one cursor at 0; otherwise the primary index is
  // clamped to the last range and the ranges are normalised.
  Selection(std::vector<Range> ranges, std::size_t primary);

  // A copy with the range appended, made primary, and normalised.
  static Selection with_added(const Selection& selection, Range range);

  // Sorts and merges the ranges; the primary range stays primary.
  void normalize();

  const std::vector<Range>& ranges() const { return ranges_; }
  std::size_t primary_index() const { return primary_; }
  const Range& primary() const { return ranges_[primary_]; }

  friend bool operator==(const Selection&, const Selection&) = default;

 private:
  std::vector<Range> ranges_;
  std::size_t primary_ = 0;
};

}  // namespace vem::editor::selection
