#pragma once

// The git change marks of an open document. The git state feature computes
// the marks and owns how they shift; the document only tells it of every
// edit, and when it happened, so that the marks are recomputed after a pause.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editor/changes/changes.h"
#include "editor/history/change.h"
#include "editor/text/rope.h"

namespace vem::workbench::documents {

struct GitMarks {
  std::optional<std::chrono::steady_clock::time_point> edited_at;
  // The changes of the text against its committed version, sorted by line,
  // that committed text, and the document's edit count they were computed
  // for: the gutter, the change preview and reverting a change read them.
  std::vector<editor::changes::LineChange> changes;
  std::optional<editor::text::Rope> base;
  std::optional<std::uint64_t> version;

  void follow(std::span<const editor::history::TextEdit> edits,
              std::chrono::steady_clock::time_point now) {
    if (!edits.empty()) edited_at = now;
  }
  // Whether the changes belong to the document's text as it is.
  bool current(std::uint64_t edit_count) const { return version && *version == edit_count; }
};

}  // namespace vem::workbench::documents
