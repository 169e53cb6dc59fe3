#include "core/run/execution.h"

#include <fmt/format.h>

namespace vem::core::run {

std::string Execution::title() const {
  std::string title = role.kind == Role::Kind::BeforeLaunch ? "Before launch: " : "";
  title += config_name;
  if (run_number > 1) title += fmt::format(" ({})", run_number);
  return title;
}

store::HistoryEntry Execution::history_entry() const {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  store::HistoryEntry entry;
  entry.config_id = config_id;
  entry.config_name = config_name;
  const auto since_epoch = duration_cast<milliseconds>(started_wall.time_since_epoch()).count();
  entry.started_ms = since_epoch > 0 ? static_cast<std::uint64_t>(since_epoch) : 0;
  if (ended) {
    const auto took = duration_cast<milliseconds>(*ended - started).count();
    entry.duration_ms = took > 0 ? static_cast<std::uint64_t>(took) : 0;
  }
  entry.outcome = std::string(state.outcome());
  if (exit && exit->code) entry.exit_code = *exit->code;
  return entry;
}

std::shared_ptr<RunOutput> Execution::captured_output() const {
  if (const auto* captured = std::get_if<CapturedTarget>(&target)) return captured->output;
  return nullptr;
}

std::string closing_line(const RunState& state, Clock::duration took) {
  std::string message;
  switch (state.kind()) {
    case RunState::Kind::Succeeded:
      message = "Process finished with exit code 0";
      break;
    case RunState::Kind::Failed:
      message = fmt::format("Failed: {}.", state.reason());
      break;
    case RunState::Kind::Cancelled:
      message = "Stopped.";
      break;
    case RunState::Kind::Terminated:
      message = "Killed: it did not stop within its grace period.";
      break;
    default:
      message = std::string(state.label());
      break;
  }
  const double seconds = std::chrono::duration<double>(took).count();
  return fmt::format("{} ({:.1f} s)", message, seconds > 0 ? seconds : 0.0);
}

}  // namespace vem::core::run
