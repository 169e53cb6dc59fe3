#pragma once

// Labels for the tabs of one group: the file name alone, unless another tab
// shows a different path with the same name; then as many parent folders as
// tell them apart follow after an em dash ("mod.rs — a").

#include <string>
#include <vector>

namespace vem::workbench::groups {

// One label per text (a path, or a view's title), in the same order.
std::vector<std::string> tab_labels(const std::vector<std::string>& texts);

}  // namespace vem::workbench::groups
