#include "workbench/session/snapshot_compare.h"

#include <cstring>

#include "workbench/session/same_groups.h"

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

}  // namespace

bool same_for_saving(const pj::ProjectState& a, const pj::ProjectState& b) {
  return a.active_tab == b.active_tab && same_layout(a.layout, b.layout) &&
         a.terminals == b.terminals && a.active_terminal == b.active_terminal &&
         same_tab_paths(a.tabs, b.tabs) && a.bookmarks == b.bookmarks && a.explorer == b.explorer &&
         same_groups(a.editor, b.editor);
}

}  // namespace vem::workbench::session
