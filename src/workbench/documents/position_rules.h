#pragma once

// How a position kept beside a document moves through one edit of its text.
// Each kind of position has its own rule: what happens at the edges of the
// replaced text (does an insertion push it along, does a scope grow) is what
// tells them apart.

#include <cstdint>

#include "editor/history/change.h"

namespace vem::workbench::documents {

// Characters: before the edit unchanged, after the removed text shifted, inside
// it at the end of the inserted text. An insertion exactly at p moves p after it.
std::uint64_t map_char(std::uint64_t p, const editor::history::CharEdit& edit);

// Lines: below the edit's old end line (or on it when the edit ended at that
// line's start) shifted by the change in line count; otherwise at most the
// edit's start line.
std::uint64_t map_line(std::uint64_t line, const editor::history::TextEdit& edit);

// Bytes, for the two ends of a span that may shrink but is never dropped.
std::uint64_t map_span_start(std::uint64_t s, const editor::history::TextEdit& edit);
std::uint64_t map_span_end(std::uint64_t e, const editor::history::TextEdit& edit);

// Bytes, for a point: inside the removed text it goes to the edit start; an
// insertion exactly at it moves it after the insertion.
std::uint64_t map_point(std::uint64_t p, const editor::history::TextEdit& edit);

// The find scope of the bound view grows to take in text typed at its ends;
// a parked view's scope does not.
struct ByteScope {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  friend bool operator==(const ByteScope&, const ByteScope&) = default;
};
ByteScope map_bound_scope(ByteScope scope, const editor::history::TextEdit& edit);
ByteScope map_parked_scope(ByteScope scope, const editor::history::TextEdit& edit);

}  // namespace vem::workbench::documents
