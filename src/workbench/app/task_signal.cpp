#include "workbench/app/task_signal.h"

namespace vem::workbench::app {

void TaskSignal::bump() {
  {
    std::lock_guard lock(mutex_);
    ++counter_;
  }
  changed_.notify_all();
}

std::uint64_t TaskSignal::wait_past(std::uint64_t seen, std::chrono::steady_clock::duration limit) {
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, std::chrono::steady_clock::now() + limit,
                      [&] { return counter_ > seen; });
  return counter_;
}

std::uint64_t TaskSignal::counter() {
  std::lock_guard lock(mutex_);
  return counter_;
}

}  // namespace vem::workbench::app
