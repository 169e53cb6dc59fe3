#pragma once

// The handle of a captured run. Every signal goes to the run's process group,
// and only while the run is not marked ended: the wait thread marks it ended
// before it reaps the group's leader, so the group id can never have been
// handed to another process when it is signalled.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "core/os/unique_fd.h"
#include "core/run/exec/process_to_start.h"

namespace vem::core::run::exec {

struct Inner {
  explicit Inner(pid_t group, os::UniqueFd lifeline_fd)
      : pgid(group), lifeline(std::move(lifeline_fd)) {}

  const pid_t pgid;  // the started child, leader of the run's group

  std::mutex state_mutex;
  std::condition_variable ended_changed;
  bool ended = false;
  bool stop_requested = false;
  bool killed = false;
  // The watchers of stops that allow a grace period, started only while the
  // run is not ended; the pump joins them once it is.
  std::vector<std::thread> stop_watchers;

  // The write end of the guard's input; never written, closed after the reap.
  std::mutex lifeline_mutex;
  os::UniqueFd lifeline;

  // An eventfd the readers watch beside their pipes: once it is readable they
  // end, even while a process the run left behind holds a pipe open.
  os::UniqueFd stop_reading;
};

// Sends the signal to the group; false (and a debug record) when it fails.
// The caller holds the state lock and has seen the run not ended.
bool send_signal(const Inner& inner, SignalKind kind);

class CapturedProcess {
 public:
  explicit CapturedProcess(std::shared_ptr<Inner> inner) : inner_(std::move(inner)) {}

  pid_t pgid() const { return inner_->pgid; }

  // Marks the run stopped (and killed for Kill) and signals its group; false
  // once the run has ended or when the signal could not be sent.
  bool signal(SignalKind kind) const;
  // signal, and unless the kind is Kill, SIGKILL to the group when the run
  // has not ended within the grace period.
  void stop(SignalKind kind, std::chrono::milliseconds grace) const;
  // Blocks until the run is marked ended or the time-out passes.
  bool wait_exited(std::chrono::milliseconds timeout) const;

 private:
  std::shared_ptr<Inner> inner_;
};

}  // namespace vem::core::run::exec
