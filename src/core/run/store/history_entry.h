#pragma once

// One past run in a project's local run file (keys "configId", "configName",
// "startedMs", "durationMs", "outcome", "exitCode").

#include <cstdint>
#include <optional>
#include <string>

namespace vem::core::run::store {

struct HistoryEntry {
  std::string config_id;
  std::string config_name;
  std::uint64_t started_ms = 0;  // since the Unix epoch
  std::uint64_t duration_ms = 0;
  std::string outcome;  // "succeeded", "failed", "cancelled", "terminated", "running"
  std::optional<std::int32_t> exit_code;

  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

}  // namespace vem::core::run::store
