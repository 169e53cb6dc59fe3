#pragma once

// The parts of running a command that are plain data about the command: the
// layout change of the commands that show or hide a region, the setting a
// toggle command flips, the theme a theme command sets and the Settings page
// a command opens. The window's execute applies them to its own state; the
// rest of each command calls the part that owns the feature.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config/app_state.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/layout/theme_id.h"

namespace vem::workbench {

struct LayoutEffect {
  // The bottom panel became visible: the terminal view takes the focus.
  bool panel_shown = false;
};

// Changes the layout as the command does, for the commands whose run is (or
// begins with) a layout change; nothing for every other command. The caller
// records the time of the change. workbench.toggleSearch sets up the Search
// tool window's options from the settings the first time before this toggle.
std::optional<LayoutEffect> apply_layout_command(CommandId command,
                                                 core::config::LayoutState& layout);

// The settings key a toggle command flips ("semanticHighlighting", ...).
std::optional<std::string_view> toggled_setting(CommandId command);

std::optional<ThemeId> theme_of_command(CommandId command);

// The page of the Settings dialog a command opens: 0 the first page, 2 key
// bindings, 3 External Agents.
std::optional<std::uint8_t> settings_page_of_command(CommandId command);

}  // namespace vem::workbench
