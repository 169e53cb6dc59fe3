#pragma once

// The rules of the palette's command history that do not need the window:
// which run is recorded and with what time, and the recent-command list the
// palette ranks with. The window records through the shared state and saves
// on its "vem-io" worker.

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/command_history.h"
#include "workbench/app/commands/command_id.h"

namespace vem::workbench {

// The notice shown at once when the history is cleared (level 0, 6 seconds).
inline constexpr std::string_view kCommandHistoryCleared = "The command history was cleared.";

// The entry a palette run adds to the history: none while the commandHistory
// setting is off, and never for workbench.clearCommandHistory. The time is
// whole seconds since the Unix epoch, 0 for a clock before it.
std::optional<core::config::CommandUse> command_use_to_record(
    CommandId command, bool history_setting_on, std::chrono::system_clock::time_point now);

// The commands of the history, most recent first, by exact id (ids that are
// no longer commands are skipped); empty while the setting is off.
std::vector<CommandId> recent_commands(const core::config::CommandHistory& history,
                                       bool history_setting_on);

}  // namespace vem::workbench
