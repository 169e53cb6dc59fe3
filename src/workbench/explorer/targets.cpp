#include "workbench/explorer/targets.h"

#include <unordered_set>

#include "core/fileops/transfer_plan.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {

std::vector<FilterMatch> explorer_targets(Explorer* explorer) {
  if (explorer == nullptr) return {};
  std::vector<FilterMatch> selection = explorer->selection();
  std::vector<std::string> paths;
  paths.reserve(selection.size());
  for (const FilterMatch& item : selection)
    paths.push_back(item.path);
  const std::vector<std::string> reduced = core::fileops::normalize_sources(paths);
  const std::unordered_set<std::string> keep(reduced.begin(), reduced.end());
  std::erase_if(selection, [&keep](const FilterMatch& item) { return !keep.contains(item.path); });
  return selection;
}

std::string explorer_target_dir(Explorer* explorer) {
  if (explorer == nullptr || !explorer->focus) return {};
  const std::string focus = *explorer->focus;
  for (const Row& row : explorer->visible_rows()) {
    if (row.path == focus) {
      return row.kind == EntryKind::Directory ? focus : parent_dir(focus);
    }
  }
  return parent_dir(focus);
}

}  // namespace vem::workbench::explorer
