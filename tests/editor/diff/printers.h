#pragma once

// Readable failure messages for the diff's result records.

#include <ostream>

#include "editor/diff/diff.h"

namespace vem::editor::diff {

inline void PrintTo(const Range& range, std::ostream* os) {
  *os << "(" << range.start << ", " << range.end << ")";
}

inline void PrintTo(const LineDiff& step, std::ostream* os) {
  static constexpr const char* kNames[] = {"Equal", "Delete", "Insert", "Replace"};
  *os << kNames[static_cast<int>(step.kind)] << " old ";
  PrintTo(step.old_lines, os);
  *os << " new ";
  PrintTo(step.new_lines, os);
}

inline void PrintTo(const LineEdit& edit, std::ostream* os) {
  PrintTo(edit.range, os);
  *os << " -> \"" << edit.text << "\"";
}

inline void PrintTo(const MinimalReplacement& replacement, std::ostream* os) {
  *os << "at " << replacement.start << " \"" << replacement.removed << "\" -> \""
      << replacement.inserted << "\"";
}

}  // namespace vem::editor::diff
