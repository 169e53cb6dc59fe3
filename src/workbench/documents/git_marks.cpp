#include "workbench/documents/git_marks.h"

namespace vem::workbench::documents {

void GitMarks::follow(std::span<const editor::history::TextEdit> edits,
                      std::chrono::steady_clock::time_point now) {
  if (edits.empty()) return;
  edited_at = now;
  for (const editor::history::TextEdit& edit : edits) {
    const auto old_end = static_cast<std::int64_t>(edit.old_end_point.line);
    const auto new_end = static_cast<std::int64_t>(edit.new_end_point.line);
    if (old_end == new_end) continue;
    const std::int64_t delta = new_end - old_end;
    const auto start = static_cast<std::int64_t>(edit.start_point.line);
    for (editor::changes::LineChange& change : changes) {
      const auto first = static_cast<std::int64_t>(change.lines.start);
      const bool above = old_end < first || (old_end == first && edit.old_end_point.column == 0);
      if (!above || start >= first + delta) continue;
      change.lines.start = static_cast<std::size_t>(first + delta);
      change.lines.end =
          static_cast<std::size_t>(static_cast<std::int64_t>(change.lines.end) + delta);
    }
  }
}

}  // namespace vem::workbench::documents
