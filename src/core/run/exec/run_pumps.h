#pragma once

// The owner of captured runs' pumps. A run goes on when its handle is
// dropped, so its pump, which joins the run's other threads after the last
// call to the sink, belongs to the process rather than to the handle. A pump
// that has ended is joined at the next start. When the owner goes, the runs
// still going are stopped as a closing project stops them (SIGTERM, then
// SIGKILL after a short grace), their readers are told to stop, and every
// pump is joined.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/thread_set.h"
#include "core/run/exec/captured_process.h"

namespace vem::core::run::exec {

inline constexpr std::chrono::milliseconds kRunEndAtExit{1500};

class RunPumps {
 public:
  // The process's own, ended at its exit.
  static RunPumps& of_process();

  RunPumps() = default;
  ~RunPumps();
  RunPumps(const RunPumps&) = delete;
  RunPumps& operator=(const RunPumps&) = delete;

  // Starts the pump of the run `inner` (see process::start_thread).
  Status start(const std::shared_ptr<Inner>& inner, std::string name,
               std::move_only_function<void()> pump);

 private:
  std::mutex mutex_;
  std::vector<std::weak_ptr<Inner>> runs_;  // those whose pump may still run
  process::ThreadSet pumps_;
};

}  // namespace vem::core::run::exec
