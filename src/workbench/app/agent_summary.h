#pragma once

// Agent sessions as windows publish them to each other through Shared, and
// the commands one window leaves for the window that runs a session.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "workbench/app/window_id.h"

namespace vem::workbench::app {

// A session's status reduced from its hook events; the numbering is the one
// the agents view and the external agents see.
enum class AgentPhase : std::uint8_t {
  Unknown,
  Ready,
  Working,
  Permission,
  Input,
  Background,
  Scheduled,
  Done,
  Ended,
};

// The environment profile chip of a session. A seam: the environment profile
// feature fills in its colour and flags when it lands.
struct ProfileBadge {
  std::string name;
  std::uint8_t color = 0;
  bool production = false;
  bool stale = false;  // edited or deleted since it was applied

  friend bool operator==(const ProfileBadge&, const ProfileBadge&) = default;
};

struct AgentSummary {
  std::string name;
  std::string project;
  std::string status;
  std::optional<std::string> doing;
  std::optional<ProfileBadge> profile;
  std::optional<std::string> model;
  std::optional<std::string> detail;
  std::optional<std::string> task;
  std::chrono::steady_clock::time_point phase_since;
  WindowId window;
  std::uint64_t terminal = 0;
  std::uint64_t files_edited = 0;
  std::uint64_t sent = 0;
  std::uint32_t tools_run = 0;
  bool following = false;
  std::optional<bool> ide;
  AgentPhase phase = AgentPhase::Unknown;

  friend bool operator==(const AgentSummary&, const AgentSummary&) = default;
};

namespace agent_command {
struct ShowTerminal {
  std::uint64_t terminal = 0;
  friend bool operator==(const ShowTerminal&, const ShowTerminal&) = default;
};
struct Follow {
  std::uint64_t terminal = 0;
  bool on = false;
  friend bool operator==(const Follow&, const Follow&) = default;
};
}  // namespace agent_command

using AgentCommand = std::variant<agent_command::ShowTerminal, agent_command::Follow>;

}  // namespace vem::workbench::app
