#pragma once

// Ending processes a window leaves behind (the marked processes of its agent
// tasks): SIGTERM first, SIGKILL to those still running after a grace. A
// process is signalled only while its id still names the process that was
// recorded (same start time), never this process or an id below 2.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vem::workbench::session {

struct ProcessRef {
  std::int32_t pid = 0;
  std::optional<std::uint64_t> start_time;  // none: not recorded
};

inline constexpr std::chrono::milliseconds kEndGrace{800};
inline constexpr std::chrono::milliseconds kEndPoll{40};

// Sends SIGTERM to each, looks every 40 ms which still run, and after the
// grace sends SIGKILL to those; returns how many were killed.
std::size_t end_processes(const std::vector<ProcessRef>& processes,
                          std::chrono::milliseconds grace = kEndGrace);

}  // namespace vem::workbench::session
