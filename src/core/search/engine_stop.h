#pragma once

// The stop record of one search, shared by the window's handle, the run's
// threads and the result cap: once stopped, a search stays stopped.

#include <atomic>
#include <mutex>

namespace vem::core::search::engine {

class Stop {
 public:
  // Any thread, any number of times.
  void stop();
  bool stopped() const { return stopped_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> stopped_{false};
};

}  // namespace vem::core::search::engine
