#pragma once

// The group a command is shown under in the command palette and on the key
// bindings page.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vem::workbench {

enum class Category : std::uint8_t {
  File,
  Edit,
  Search,
  Navigate,
  Code,
  Refactor,
  View,
  Run,
  Terminal,
  Git,
  GitHub,
  Android,
  Claude,
  Agents,
  Settings,
  Window,
  Explorer,
};

inline constexpr std::size_t kCategoryCount = 17;

// The category's display name, exactly its word ("GitHub", "Explorer").
std::string_view category_name(Category category);

}  // namespace vem::workbench
