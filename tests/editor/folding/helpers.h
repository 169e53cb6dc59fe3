#pragma once

// What the folding tests share: printing regions, and change records made by
// a real document for how folds follow edits.

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/document.h"
#include "editor/folding/fold_region.h"
#include "editor/folding/folds.h"

namespace vem::editor::folding {

inline void PrintTo(const FoldRegion& r, std::ostream* out) {
  *out << '(' << r.start << ", " << r.end << ", " << r.depth << ')';
}

inline void PrintTo(const CollapsedRegion& r, std::ostream* out) {
  *out << '(' << r.start << ", " << r.end << ')';
}

}  // namespace vem::editor::folding

namespace vem::editor::folding::fixtures {

// A document of the lines "line0" up to "line<count - 1>", joined by "\n".
inline document::Document numbered_lines(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    text += (i ? "\nline" : "line") + std::to_string(i);
  return document::Document::from_disk(text);
}

// The char position of a line and column.
inline std::size_t at(const document::Document& doc, std::size_t line, std::size_t column) {
  return doc.text.line_to_char(line) + column;
}

// Replaces the chars [start, end) and returns the records the document made.
inline std::vector<history::TextEdit> replace(document::Document& doc, std::size_t start,
                                              std::size_t end, std::string text) {
  doc.text_edits.clear();
  doc.replace({{std::move(text), start, end}}, history::EditKind::Other);
  return std::exchange(doc.text_edits, {});
}

}  // namespace vem::editor::folding::fixtures
