#include "core/run/exec/captured_process.h"

#include <cerrno>
#include <csignal>

#include "core/error/core_error.h"
#include "core/log/log.h"
#include "core/process/thread_start.h"
#include "core/run/exec/log_target.h"

namespace vem::core::run::exec {
namespace {

}  // namespace

int signal_number(SignalKind kind) {
  switch (kind) {
    case SignalKind::Interrupt:
      return SIGINT;
    case SignalKind::Terminate:
      return SIGTERM;
    case SignalKind::Kill:
      return SIGKILL;
  }
  return SIGKILL;
}

bool send_signal(const Inner& inner, SignalKind kind) {
  if (inner.pgid == 0) return false;
  if (::kill(-inner.pgid, signal_number(kind)) != 0) {
    log::debug(kLogTarget, "cannot signal a run's process group",
               {log::field("pid", inner.pgid), log::field("error", CoreError::from_errno(errno))});
    return false;
  }
  return true;
}

bool CapturedProcess::signal(SignalKind kind) const {
  std::lock_guard lock(inner_->state_mutex);
  if (inner_->ended) return false;
  inner_->stop_requested = true;
  if (kind == SignalKind::Kill) inner_->killed = true;
  return send_signal(*inner_, kind);
}

void CapturedProcess::stop(SignalKind kind, std::chrono::milliseconds grace) const {
  if (!signal(kind) || kind == SignalKind::Kill) return;
  const auto deadline = std::chrono::steady_clock::now() + grace;
  std::lock_guard lock(inner_->state_mutex);
  // Ended since the signal: nothing is left to watch.
  if (inner_->ended) return;
  // The watcher waits for this lock before it looks at the run.
  auto watching = process::start_thread("run-stop-" + std::to_string(inner_->pgid), [inner = inner_,
                                                                                     deadline] {
    std::unique_lock watch_lock(inner->state_mutex);
    inner->ended_changed.wait_until(watch_lock, deadline, [&] { return inner->ended; });
    if (inner->ended) return;
    log::info(kLogTarget, "run did not stop in time; killing it", {log::field("pid", inner->pgid)});
    inner->killed = true;
    send_signal(*inner, SignalKind::Kill);
  });
  if (!watching) {
    log::warn(kLogTarget, "cannot watch a stopping run; killing it",
              {log::field("pid", inner_->pgid), log::field("error", watching.error())});
    inner_->killed = true;
    send_signal(*inner_, SignalKind::Kill);
    return;
  }
  inner_->stop_watchers.push_back(std::move(*watching));
}

bool CapturedProcess::wait_exited(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(inner_->state_mutex);
  return inner_->ended_changed.wait_until(lock, deadline, [&] { return inner_->ended; });
}

}  // namespace vem::core::run::exec
