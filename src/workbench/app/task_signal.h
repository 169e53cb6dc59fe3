#pragma once

// A counter that every change of the agent tasks raises, with a condition
// variable on which the orchestration side waits for the next change.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vem::workbench::app {

class TaskSignal {
 public:
  // Raises the counter by one and wakes every waiter.
  void bump();
  // Blocks while the counter is not above `seen` and `limit` has not passed;
  // returns the counter.
  std::uint64_t wait_past(std::uint64_t seen, std::chrono::steady_clock::duration limit);
  std::uint64_t counter();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t counter_ = 0;
};

}  // namespace vem::workbench::app
