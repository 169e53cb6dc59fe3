#include "workbench/explorer/explorer_snapshot.h"

namespace vem::workbench::explorer {

core::project::ExplorerState explorer_snapshot(const Explorer& explorer) {
  core::project::ExplorerState state;
  state.expanded = explorer.expanded_dirs();
  if (state.expanded.size() > kSavedExpandedCap) state.expanded.resize(kSavedExpandedCap);
  state.selected = explorer.selected_paths();
  if (state.selected.size() > kSavedSelectedCap) state.selected.resize(kSavedSelectedCap);
  state.focus = explorer.focus;
  return state;
}

Effect restore_explorer(Explorer& explorer, const core::project::ExplorerState& saved) {
  return explorer.restore(saved.expanded, saved.selected, saved.focus);
}

Effect reveal_in_tree(Explorer& explorer, const std::string& path) {
  explorer.set_filter(std::nullopt);
  return explorer.reveal_path(path);
}

}  // namespace vem::workbench::explorer
