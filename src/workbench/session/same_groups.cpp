#include "workbench/session/same_groups.h"

namespace vem::workbench::session {

namespace pj = core::project;

bool same_groups(const std::optional<pj::EditorLayoutState>& a,
                 const std::optional<pj::EditorLayoutState>& b) {
  if (!a || !b) return !a && !b;
  if (!(a->split == b->split) || a->active_group != b->active_group ||
      a->groups.size() != b->groups.size()) {
    return false;
  }
  for (std::size_t g = 0; g < a->groups.size(); ++g) {
    const pj::GroupState& x = a->groups[g];
    const pj::GroupState& y = b->groups[g];
    if (x.active != y.active || x.tabs.size() != y.tabs.size()) return false;
    for (std::size_t t = 0; t < x.tabs.size(); ++t) {
      if (x.tabs[t].path != y.tabs[t].path || x.tabs[t].pinned != y.tabs[t].pinned) return false;
    }
  }
  return true;
}

}  // namespace vem::workbench::session
