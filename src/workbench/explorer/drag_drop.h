#pragma once

// The decisions of drag and drop in the tree: whether a drop is allowed,
// where a pointer over the rows would drop, and the text of the label that
// follows the pointer. The tree view only shows and obeys them.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// Nothing when the drop is allowed, else the reason shown to the user.
std::optional<std::string> drop_allowed(std::span<const std::string> sources,
                                        const std::string& target, bool copy);

// The folder a drop lands in with the pointer over visible row `index`: the
// row itself when it is a folder, else its parent; the project root below
// the last row or above the first. Rows are rebuilt first when stale.
std::string drop_target_at(Explorer& explorer, std::optional<long long> index);

// The label while dragging `paths`: with no target, the hint to drop on a
// folder; with a refused target, the refusal; else what the drop would do.
std::string drag_label(std::span<const std::string> paths, const std::optional<std::string>& target,
                       bool copy, const std::optional<std::string>& refusal);

}  // namespace vem::workbench::explorer
