#include "core/process/session_vars.h"

#include <array>

#include "core/process/environment.h"

namespace vem::core::process {

bool is_inherited_session_var(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kNames = {"CLAUDECODE",
                                                             "CLAUDE_PID",
                                                             "CLAUDE_EFFORT",
                                                             "BASH_FUNC_claude%%",
                                                             "CLAUDE_CODE_ENTRYPOINT",
                                                             "CLAUDE_CODE_EXECPATH",
                                                             "CLAUDE_CODE_SSE_PORT"};
  static constexpr std::array<std::string_view, 6> kPrefixes = {
      "CLAUDE_CODE_CHILD_", "CLAUDE_CODE_MESSAGING_", "CLAUDE_CODE_SESSION_",
      "VEMI_HOOK_",         "VEM_IDE_HOOK_",          "VEMI_MCP_"};
  for (std::string_view exact : kNames) {
    if (name == exact) return true;
  }
  for (std::string_view prefix : kPrefixes) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

std::vector<std::string> inherited_session_vars() {
  std::vector<std::string> names;
  const ChildEnvironment env = ChildEnvironment::inherited();
  for (const auto& [name, value] : env.variables()) {
    if (is_inherited_session_var(name)) names.push_back(name);
  }
  return names;
}

}  // namespace vem::core::process
