#include "workbench/app/commands/category.h"

#include <array>

namespace vem::workbench {

std::string_view category_name(Category category) {
  static constexpr std::array<std::string_view, kCategoryCount> kNames = {
      "File",   "Edit",   "Search",   "Navigate", "Code",     "Refactor",
      "View",   "Run",    "Terminal", "Git",      "GitHub",   "Android",
      "Claude", "Agents", "Settings", "Window",   "Explorer",
  };
  return kNames[static_cast<std::size_t>(category)];
}

}  // namespace vem::workbench
