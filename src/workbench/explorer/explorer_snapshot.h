#pragma once

// The explorer's part of the saved project state: taken for the project
// snapshot, given back when the project opens again.

#include <cstddef>

#include "core/project/project_state.h"
#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

inline constexpr std::size_t kSavedExpandedCap = 2000;
inline constexpr std::size_t kSavedSelectedCap = 200;

// The expanded folders and the selection in text order, cut to the first
// 2,000 and 200, and the focus.
core::project::ExplorerState explorer_snapshot(const Explorer& explorer);

// Restores a saved state; the effect lists the restored folders, parents
// first, after the root's listing.
Effect restore_explorer(Explorer& explorer, const core::project::ExplorerState& saved);

// Shows a path in the tree for the reveal of the active file: a filter is
// removed first, so that the path can have a row.
Effect reveal_in_tree(Explorer& explorer, const std::string& path);

}  // namespace vem::workbench::explorer
