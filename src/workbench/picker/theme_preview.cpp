#include "workbench/picker/theme_preview.h"

namespace vem::workbench::picker {

ThemeId previewed_theme(const std::optional<Picker>& open, ThemeId current) {
  if (!open || open->kind != PickerKind::Theme || open->unselected) return current;
  const std::vector<std::size_t> shown = open->visible();
  if (open->selected >= shown.size()) return current;
  const ThemeId* theme = std::get_if<ThemeId>(&open->items[shown[open->selected]].target);
  return theme != nullptr ? *theme : current;
}

}  // namespace vem::workbench::picker
