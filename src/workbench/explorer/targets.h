#pragma once

// What the selection-based commands, the context menu and drag and drop act
// on, and the folder New File, New Folder, Paste and Expand All work in.

#include <string>
#include <vector>

#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// The visible selected rows in row order, each with its folder flag, reduced
// as the file-operation planner reduces its sources (normalize_sources);
// empty without an explorer.
std::vector<FilterMatch> explorer_targets(Explorer* explorer);

// The focus row when it is a visible folder, else the focus path's parent;
// the project root without an explorer or a focus. Follows the focus, not
// the selected set.
std::string explorer_target_dir(Explorer* explorer);

}  // namespace vem::workbench::explorer
