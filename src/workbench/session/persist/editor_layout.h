#pragma once

// The conversion between the live editor groups and the editor layout saved
// in the project's view state ("editor" in workspace.json). A saved group's
// index is its position in the leaf order of the live tree; on restore the
// group at index i gets the id i + 1.
//
// What a document tab saves beyond its path (caret, first line in view,
// folds), whether its document is open and writable, and which kind of tab a
// saved path becomes are the open documents' to tell: they come in as
// callbacks, the seam the documents collection fills.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/project/editor_layout.h"
#include "workbench/groups/editor_groups.h"
#include "workbench/groups/node.h"

namespace vem::workbench::session::persist {

// Nodes deeper than this below the root make a saved tree unusable.
inline constexpr std::size_t kDeepestSplit = 16;

// The saved form of a live tree: leaves name the saved index of their group
// (0 when `index_of` has none), ratios are written unchanged.
core::project::SplitState split_of(const groups::Node& node,
                                   const std::map<std::uint64_t, std::uint64_t>& index_of);

// The live form of a saved tree at `depth` (0 for the root), appending the
// saved indices of its leaves to `indices` in leaf order. Ratios that are not
// finite become 0.5, the others are clamped to 0.05..0.95. None when a node
// lies deeper than kDeepestSplit or an index has no successor.
std::optional<groups::Node> node_of(const core::project::SplitState& state, std::size_t depth,
                                    std::vector<std::uint64_t>& indices);

// For a Document tab: the saved view (path, pinned, caret, first line in
// view, folds), or none when its document is not open or is read-only.
using DescribeView = std::function<std::optional<core::project::ViewState>(const groups::Tab&)>;

// The layout to save: path-kind tabs in leaf order of their groups (Large and
// Image tabs with path and pinned flag only); none when no tab was written.
std::optional<core::project::EditorLayoutState> layout_of(const groups::EditorGroups& groups,
                                                          const DescribeView& describe);

// The tab a saved view becomes, or none when its file no longer exists.
using KindOfView = std::function<std::optional<groups::TabKind>(const core::project::ViewState&)>;

// The live groups of a saved layout, pinned tabs first, groups that kept no
// tab pruned. A tree that cannot be used puts every tab into one group; none
// when the layout names a group that does not exist, so that the caller falls
// back to the plain tab list.
std::optional<groups::EditorGroups> groups_of(const core::project::EditorLayoutState& layout,
                                              const KindOfView& kind_of);

}  // namespace vem::workbench::session::persist
