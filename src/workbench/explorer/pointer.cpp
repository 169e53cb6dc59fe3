#include "workbench/explorer/pointer.h"

#include <cmath>

#include "workbench/explorer/targets.h"

namespace vem::workbench::explorer {

std::size_t page_size(float viewport_height) {
  const float rows = std::floor(viewport_height / kRowHeight);
  return rows >= 1.0f ? static_cast<std::size_t>(rows) : 1;
}

Effect click_row(Explorer& explorer, const std::string& path, bool is_folder, bool ctrl,
                 bool shift) {
  if (ctrl) {
    explorer.toggle_selected(path);
    return Effect::nothing();
  }
  if (shift) {
    explorer.select_range(path);
    return Effect::nothing();
  }
  explorer.select(path);
  return is_folder ? explorer.toggle(path) : Effect::nothing();
}

Effect double_click_row(Explorer& explorer, const std::string& path) {
  explorer.select(path);
  for (const Row& row : explorer.visible_rows()) {
    if (row.path == path) {
      return row.kind == EntryKind::File ? explorer.activate(path) : Effect::nothing();
    }
  }
  return Effect::nothing();
}

void context_menu_select(Explorer& explorer, const std::string& path) {
  if (path.empty()) {
    explorer.select(std::nullopt);
  } else if (!explorer.selected.contains(path)) {
    explorer.select(path);
  }
}

std::vector<std::string> drag_start(Explorer& explorer, const std::string& path) {
  if (!explorer.selected.contains(path)) explorer.select(path);
  std::vector<std::string> paths;
  for (const FilterMatch& target : explorer_targets(&explorer))
    paths.push_back(target.path);
  return paths;
}

}  // namespace vem::workbench::explorer
