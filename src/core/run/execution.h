#pragma once

// One run of a run configuration in a window, from its request until it is
// discarded: its role, state, process or terminal tab, output, and the
// bookkeeping of its before-launch steps and compound members.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/run/exec/captured_process.h"
#include "core/run/role.h"
#include "core/run/run_output.h"
#include "core/run/run_state.h"
#include "core/run/store/history_entry.h"

namespace vem::core::run {

using Clock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;
using TerminalTabId = std::uint64_t;

struct CapturedTarget {
  std::shared_ptr<RunOutput> output;
};
struct TerminalTarget {
  TerminalTabId tab = 0;
};
// Where the run's output goes; nothing until the run is spawned.
using Target = std::variant<std::monostate, CapturedTarget, TerminalTarget>;

// A configuration the request admitted, with the digest of its content then.
struct Admitted {
  std::string config_id;
  std::string digest;
  friend bool operator==(const Admitted&, const Admitted&) = default;
};

struct Execution {
  ExecutionId id = 0;
  Role role;
  std::string config_id;
  std::string config_name;
  std::uint32_t run_number = 1;
  bool debug = false;
  RunState state = RunState::Kind::Preparing;
  WallClock::time_point started_wall;
  Clock::time_point started;
  std::optional<Clock::time_point> ended;
  std::optional<Clock::time_point> kill_deadline;  // terminal runs only
  std::optional<exec::ExitInfo> exit;
  std::optional<exec::CapturedProcess> process;
  Target target;

  std::optional<ExecutionId> waiting_on;  // the before-launch step waited for
  std::vector<ExecutionId> members;       // started, in start order
  std::deque<std::string> member_queue;   // configuration ids still to start
  std::vector<std::string> member_problems;
  std::vector<Admitted> admitted;  // main executions only

  std::optional<std::string> folder;
  std::optional<std::string> command_line;
  std::optional<std::string> profile_name;
  std::optional<std::string> project_root;
  std::optional<std::string> workspace_id;

  bool stop_requested = false;
  bool killed = false;
  bool rerun = false;
  bool discard = false;
  bool close_requested = false;

  // "Before launch: " for a step, the configuration's name, and " (N)" when
  // the run number is above 1.
  std::string title() const;
  // The run's record for the history, from the execution alone.
  store::HistoryEntry history_entry() const;
  // The captured output, when the run has one.
  std::shared_ptr<RunOutput> captured_output() const;
};

// The system line that closes a captured run's output: how it ended and how
// long it took, as "Stopped. (1.2 s)".
std::string closing_line(const RunState& state, Clock::duration took);

}  // namespace vem::core::run
