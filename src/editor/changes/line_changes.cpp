#include "editor/changes/changes.h"

namespace vem::editor::changes {

std::vector<LineChange> line_changes(std::string_view base, std::string_view current,
                                     diff::Clock::duration time_limit) {
  std::vector<LineChange> changes;
  for (const diff::LineDiff& step : diff::diff_lines(base, current, time_limit)) {
    switch (step.kind) {
      case diff::DiffKind::Equal:
        break;
      case diff::DiffKind::Insert:
        changes.push_back({step.new_lines, step.old_lines, ChangeKind::Added});
        break;
      case diff::DiffKind::Replace:
        changes.push_back({step.new_lines, step.old_lines, ChangeKind::Modified});
        break;
      case diff::DiffKind::Delete:
        changes.push_back({step.new_lines, step.old_lines, ChangeKind::Deleted});
        break;
    }
  }
  return changes;
}

}  // namespace vem::editor::changes
