#include "workbench/groups/group_views.h"

namespace vem::workbench::groups {

std::vector<std::uint64_t> group_views(const EditorGroups& groups, std::uint64_t group,
                                       bool pinned_too) {
  std::vector<std::uint64_t> views;
  const Group* found = groups.group(group);
  if (found == nullptr) return views;
  for (const Tab& tab : found->tabs) {
    if (pinned_too || !tab.pinned) views.push_back(tab.view);
  }
  return views;
}

std::optional<Tab> tab_of_view(const EditorGroups& groups, std::uint64_t view) {
  const std::optional<std::uint64_t> group = groups.group_of(view);
  if (!group) return std::nullopt;
  const Group* found = groups.group(*group);
  const std::optional<std::size_t> index = found->index_of(view);
  if (!index) return std::nullopt;
  return found->tabs[*index];
}

}  // namespace vem::workbench::groups
