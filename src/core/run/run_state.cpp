#include "core/run/run_state.h"

#include <fmt/format.h>

namespace vem::core::run {

std::string_view RunState::label() const {
  switch (kind_) {
    case Kind::Preparing:
      return "Preparing";
    case Kind::Starting:
      return "Starting";
    case Kind::Running:
      return "Running";
    case Kind::Stopping:
      return "Stopping";
    case Kind::Succeeded:
      return "Succeeded";
    case Kind::Failed:
      return "Failed";
    case Kind::Cancelled:
      return "Cancelled";
    case Kind::Terminated:
      return "Terminated";
  }
  return "";
}

std::string_view RunState::outcome() const {
  switch (kind_) {
    case Kind::Succeeded:
      return "succeeded";
    case Kind::Failed:
      return "failed";
    case Kind::Cancelled:
      return "cancelled";
    case Kind::Terminated:
      return "terminated";
    default:
      return "running";
  }
}

RunState RunState::of_exit(const exec::ExitInfo& exit, bool stop_requested, bool killed) {
  if (killed || exit.killed) return Kind::Terminated;
  const bool stop = stop_requested || exit.stopped;
  if (exit.code) {
    if (*exit.code == 0) return Kind::Succeeded;
    if (stop) return Kind::Cancelled;
    if (exit.signal) return failed(fmt::format("ended by signal {}", *exit.signal));
    return failed(fmt::format("exit code {}", *exit.code));
  }
  if (stop) return Kind::Cancelled;
  if (exit.signal) return failed(fmt::format("ended by signal {}", *exit.signal));
  return failed("ended without an exit code");
}

}  // namespace vem::core::run
