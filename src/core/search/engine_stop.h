#pragma once

// The stop record of one search, shared by the window's handle, the run's
// threads and the result cap: once stopped, a search stays stopped, and a
// ripgrep child that runs for it is killed.

#include <atomic>
#include <mutex>
#include <optional>

#include "core/error/core_error.h"
#include "core/process/child.h"
#include "core/process/exit_status.h"
#include "core/os/unique_fd.h"

namespace vem::core::search::engine {

class Stop {
 public:
  // Any thread, any number of times: sets the flag, then kills a stored
  // child that has not been waited for.
  void stop();
  bool stopped() const { return stopped_.load(std::memory_order_acquire); }

  // The ripgrep producer's child, stored while it runs (without its output
  // pipes, which the producer keeps). A child stored after a stop is killed
  // at once.
  void store_child(process::Child child);

  // Under the child lock, which a stop then waits for: kills the stored
  // child when `kill` is set, waits for it to end and clears the slot. None
  // when no child is stored.
  std::optional<Result<process::ExitStatus>> end_child(bool kill);

 private:
  struct Running {
    process::Child child;
    os::UniqueFd pidfd;  // invalid where the system gives none
  };

  // With the child lock held.
  static void kill(Running& running);

  std::atomic<bool> stopped_{false};
  std::mutex child_mutex_;
  std::optional<Running> child_;
};

}  // namespace vem::core::search::engine
