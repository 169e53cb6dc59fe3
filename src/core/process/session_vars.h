#pragma once

// Variables of the IDE's own environment that a child must not inherit: those
// of a Claude Code session the IDE itself may run in, and those of the IDE's
// own agent hooks and MCP server. Captured runs always drop them; tool
// commands that start the claude command put them into their removals.

#include <string>
#include <string_view>
#include <vector>

namespace vem::core::process {

bool is_inherited_session_var(std::string_view name);

// The names of the IDE's environment for which is_inherited_session_var
// holds, in environment order.
std::vector<std::string> inherited_session_vars();

}  // namespace vem::core::process
