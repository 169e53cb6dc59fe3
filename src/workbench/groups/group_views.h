#pragma once

// The tabs of one group as the close commands take them.

#include <cstdint>
#include <vector>

#include "workbench/groups/editor_groups.h"

namespace vem::workbench::groups {

// The view ids of the group's tabs in display order, only the unpinned ones
// unless `pinned_too`; empty for a group id that names no group.
std::vector<std::uint64_t> group_views(const EditorGroups& groups, std::uint64_t group,
                                       bool pinned_too);

// The tab with this view id, in whichever group it is.
std::optional<Tab> tab_of_view(const EditorGroups& groups, std::uint64_t view);

}  // namespace vem::workbench::groups
