#include "workbench/app/commands/layout/tool.h"

#include <array>

namespace vem::workbench {
namespace {

constexpr std::array<std::string_view, 7> kToolKeys = {"project", "search",  "git",  "github",
                                                       "claude",  "android", "tests"};

}  // namespace

std::string_view tool_key(Tool tool) {
  return kToolKeys[static_cast<std::size_t>(tool)];
}

std::optional<Tool> parse_tool(std::string_view key) {
  for (std::size_t i = 0; i < kToolKeys.size(); ++i) {
    if (kToolKeys[i] == key) {
      return static_cast<Tool>(i);
    }
  }
  return std::nullopt;
}

void toggle_tool(core::config::LayoutState& layout, Tool tool) {
  const Tool active = parse_tool(layout.active_tool).value_or(Tool::Project);
  if (layout.sidebar_visible && active == tool) {
    layout.sidebar_visible = false;
    return;
  }
  show_tool(layout, tool);
}

void show_tool(core::config::LayoutState& layout, Tool tool) {
  layout.active_tool = std::string(tool_key(tool));
  layout.sidebar_visible = true;
}

}  // namespace vem::workbench
