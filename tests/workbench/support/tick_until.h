#pragma once

// Ticks a window at the instant the test set until a condition holds, for
// tests whose answers come from the window's workers, runtime or children.

#include <chrono>
#include <thread>

#include "workbench/session/workbench.h"

namespace vem::test {

// False when the condition still fails after `limit` of real time.
template <typename F>
bool tick_until(workbench::session::Workbench& window, workbench::session::Instant now, F condition,
                std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto bound = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > bound) return false;
    (void)window.process(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace vem::test
