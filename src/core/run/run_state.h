#pragma once

// The state of one execution of a run configuration: four live states, then
// one final state, which carries a reason when the run failed.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/run/exec/process_to_start.h"

namespace vem::core::run {

class RunState {
 public:
  enum class Kind : std::uint8_t {
    Preparing,
    Starting,
    Running,
    Stopping,
    Succeeded,
    Failed,
    Cancelled,
    Terminated,
  };

  RunState(Kind kind) : kind_(kind) {}  // NOLINT: implicit, states read like values
  static RunState failed(std::string reason) {
    RunState state(Kind::Failed);
    state.reason_ = std::move(reason);
    return state;
  }

  Kind kind() const { return kind_; }
  // The failure's reason; empty for the other states.
  const std::string& reason() const { return reason_; }
  // "Preparing", ..., as logs and views show it.
  std::string_view label() const;
  bool live() const { return kind_ <= Kind::Stopping; }
  // As the run history writes it: "succeeded", "failed", "cancelled",
  // "terminated", or "running" for a live state.
  std::string_view outcome() const;

  // How the end of a process maps to a final state.
  static RunState of_exit(const exec::ExitInfo& exit, bool stop_requested, bool killed);

  friend bool operator==(const RunState&, const RunState&) = default;

 private:
  Kind kind_;
  std::string reason_;
};

}  // namespace vem::core::run
