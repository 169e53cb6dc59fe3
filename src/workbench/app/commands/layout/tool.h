#pragma once

// The seven tool windows of the side panel, and the pure operations on the
// window's layout that show or toggle one. Callers record the time of the
// layout change themselves; nothing here reads a clock or saves anything.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config/app_state.h"

namespace vem::workbench {

enum class Tool : std::uint8_t { Project, Search, Git, GitHub, Claude, Android, Tests };

// The key kept in the layout's activeTool ("project", "github", ...).
std::string_view tool_key(Tool tool);
// The tool whose key equals the text exactly, case and all.
std::optional<Tool> parse_tool(std::string_view key);

// Hides the side panel when it shows this tool already (the active tool is
// kept); otherwise makes the tool active and shows the side panel. An active
// tool that does not parse counts as the project tool.
void toggle_tool(core::config::LayoutState& layout, Tool tool);
// Makes the tool active and shows the side panel, whatever the state was.
void show_tool(core::config::LayoutState& layout, Tool tool);

}  // namespace vem::workbench
