// The Workbench's operations the editor area's tab strips end in that the
// tab and group commands do not cover, and the go-to-line prompt.

#include <algorithm>

#include "workbench/find/goto_line.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

void Workbench::activate_tab(std::uint64_t view) {
  documents().activate_view(view);
}

std::vector<std::uint64_t> Workbench::group_views(std::uint64_t group, bool include_pinned) const {
  std::vector<std::uint64_t> views;
  const groups::Group* holder = documents().groups().group(group);
  if (holder == nullptr) return views;
  for (const groups::Tab& tab : holder->tabs)
    if (include_pinned || !tab.pinned) views.push_back(tab.view);
  return views;
}

bool Workbench::apply_goto_line() {
  if (!goto_line_) return false;
  documents::OpenDocument* document = documents().active_mut();
  if (document == nullptr) return false;
  const std::optional<find::GotoTarget> target = find::parse_goto_line(*goto_line_);
  if (!target) return false;
  const auto [line, column] = document->doc.line_col(document->doc.selection.primary().head);
  std::uint64_t to_line = target->line ? *target->line - 1 : line;
  const std::uint64_t last = document->doc.len_lines() == 0 ? 0 : document->doc.len_lines() - 1;
  to_line = std::min(to_line, last);
  // Without a line and a column the cursor keeps its column.
  const std::uint64_t to_column =
      target->column ? *target->column - 1 : (target->line ? 0 : column);
  std::optional<navigation::Location> here = active_location();
  if (here) navigation_.history().record(*here);
  navigation::Location there;
  there.path = document->path;
  there.line = static_cast<std::uint32_t>(std::min<std::uint64_t>(to_line, UINT32_MAX));
  there.column = static_cast<std::uint32_t>(std::min<std::uint64_t>(to_column, UINT32_MAX));
  there.group = documents().groups().active_group_id();
  navigation::Navigation::place_cursor(navigation_documents_, there);
  goto_line_.reset();
  return true;
}

}  // namespace vem::workbench::session
