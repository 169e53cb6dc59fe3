#include "workbench/app/commands/command_history_rules.h"

#include <string>

#include "workbench/app/commands/command_info.h"

namespace vem::workbench {

std::optional<core::config::CommandUse> command_use_to_record(
    CommandId command, bool history_setting_on, std::chrono::system_clock::time_point now) {
  if (!history_setting_on || command == CommandId::WorkbenchClearCommandHistory) {
    return std::nullopt;
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  return core::config::CommandUse{std::string(info(command).id),
                                  seconds < 0 ? 0U : static_cast<std::uint64_t>(seconds)};
}

std::vector<CommandId> recent_commands(const core::config::CommandHistory& history,
                                       bool history_setting_on) {
  std::vector<CommandId> recent;
  if (!history_setting_on) {
    return recent;
  }
  for (const core::config::CommandUse& use : history.entries) {
    if (const auto command = find_command(use.command)) {
      recent.push_back(*command);
    }
  }
  return recent;
}

}  // namespace vem::workbench
