#include "core/run/project_close.h"

#include "core/log/log.h"

namespace vem::core::run {

void end_captured_runs(std::span<const exec::CapturedProcess> processes,
                       std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  for (const exec::CapturedProcess& process : processes)
    process.signal(exec::SignalKind::Terminate);
  const auto deadline = Clock::now() + wait;
  for (const exec::CapturedProcess& process : processes) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (process.wait_exited(left.count() > 0 ? left : std::chrono::milliseconds(0))) continue;
    log::info("vem_core::run", "run did not stop when its project closed; killing it",
              {log::field("pid", process.pgid())});
    process.signal(exec::SignalKind::Kill);
  }
}

}  // namespace vem::core::run
