#pragma once

// The git change marks of an open document. The git state feature computes
// the marks and owns how they shift; the document only tells it of every
// edit, and when it happened, so that the marks are recomputed after a pause.

#include <chrono>
#include <optional>
#include <span>

#include "editor/history/change.h"

namespace vem::workbench::documents {

struct GitMarks {
  std::optional<std::chrono::steady_clock::time_point> edited_at;

  void follow(std::span<const editor::history::TextEdit> edits,
              std::chrono::steady_clock::time_point now) {
    if (!edits.empty()) edited_at = now;
  }
};

}  // namespace vem::workbench::documents
