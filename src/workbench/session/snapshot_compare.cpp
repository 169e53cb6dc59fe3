#include "workbench/session/snapshot_compare.h"

#include <cstring>

namespace vem::workbench::session {

namespace pj = core::project;

namespace {

bool same_layout(const std::optional<core::config::LayoutState>& a,
                 const std::optional<core::config::LayoutState>& b) {
  return a == b;
}

bool same_tab_paths(const std::vector<pj::TabState>& a, const std::vector<pj::TabState>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].path != b[i].path) return false;
  }
  return true;
}

bool same_groups(const pj::GroupState& a, const pj::GroupState& b) {
  if (a.active != b.active || a.tabs.size() != b.tabs.size()) return false;
  for (std::size_t i = 0; i < a.tabs.size(); ++i) {
    if (a.tabs[i].path != b.tabs[i].path || a.tabs[i].pinned != b.tabs[i].pinned) return false;
  }
  return true;
}

bool same_editor(const std::optional<pj::EditorLayoutState>& a,
                 const std::optional<pj::EditorLayoutState>& b) {
  if (!a || !b) return !a && !b;
  if (!(a->split == b->split) || a->active_group != b->active_group ||
      a->groups.size() != b->groups.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a->groups.size(); ++i) {
    if (!same_groups(a->groups[i], b->groups[i])) return false;
  }
  return true;
}

}  // namespace

bool same_for_saving(const pj::ProjectState& a, const pj::ProjectState& b) {
  return a.active_tab == b.active_tab && same_layout(a.layout, b.layout) &&
         a.terminals == b.terminals && a.active_terminal == b.active_terminal &&
         same_tab_paths(a.tabs, b.tabs) && a.bookmarks == b.bookmarks && a.explorer == b.explorer &&
         same_editor(a.editor, b.editor);
}

}  // namespace vem::workbench::session
