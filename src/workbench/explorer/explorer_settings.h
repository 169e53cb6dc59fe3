#pragma once

// How the window's settings reach the explorer model: when a project opens,
// on every settings change, and the four view toggles of the explorer's
// commands.

#include <optional>
#include <string>
#include <vector>

#include "core/config/settings.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// A new model for a project that just opened, with the sort and view
// settings applied; the root is pending and is to be listed first.
Explorer explorer_for(const core::config::Settings& settings);

// Applies a settings change: sort settings re-sort the listings, view
// settings mark the rows stale, and a changed exclusion list marks every
// listed folder pending and returns them all for listing again.
std::vector<std::string> use_settings(Explorer& explorer, const core::config::Settings& before,
                                      const core::config::Settings& after);

// The settings with the flag of a toggle command inverted (Always Select
// Opened File, Show Hidden Files, Show Ignored Files, Sort Folders First,
// Compact Folders); nothing for any other command. The window hands the copy
// to its settings change, which saves it and calls use_settings.
std::optional<core::config::Settings> toggled_settings(const core::config::Settings& settings,
                                                       CommandId command);

}  // namespace vem::workbench::explorer
