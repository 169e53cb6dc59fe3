#include "core/run/exec/run_pumps.h"

#include <cstdint>
#include <utility>

#include <unistd.h>

namespace vem::core::run::exec {

RunPumps& RunPumps::of_process() {
  static RunPumps pumps;
  return pumps;
}

RunPumps::~RunPumps() {
  {
    const std::lock_guard guard(mutex_);
    for (const std::weak_ptr<Inner>& run : runs_) {
      const std::shared_ptr<Inner> inner = run.lock();
      if (!inner) continue;
      // Nothing is sent to a run that has ended.
      CapturedProcess(inner).stop(SignalKind::Terminate, kRunEndAtExit);
      const std::uint64_t one = 1;
      if (inner->stop_reading) (void)!::write(inner->stop_reading.get(), &one, sizeof one);
    }
  }
  pumps_.join_all();
}

Status RunPumps::start(const std::shared_ptr<Inner>& inner, std::string name,
                       std::move_only_function<void()> pump) {
  {
    const std::lock_guard guard(mutex_);
    std::erase_if(runs_, [](const std::weak_ptr<Inner>& run) { return run.expired(); });
    runs_.push_back(inner);
  }
  return pumps_.start(std::move(name), std::move(pump));
}

}  // namespace vem::core::run::exec
