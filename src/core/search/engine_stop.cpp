#include "core/search/engine_stop.h"

#include <csignal>
#include <utility>

#include <sys/syscall.h>
#include <unistd.h>

namespace vem::core::search::engine {

void Stop::stop() {
  stopped_.exchange(true, std::memory_order_acq_rel);
  std::lock_guard lock(child_mutex_);
  if (child_) kill(*child_);
}

void Stop::kill(Running& running) {
  // The child is waited for only under this lock and leaves the slot right
  // after, so its process id cannot have been reused yet; the process file
  // descriptor says so to the system as well. A failure changes nothing.
  if (running.pidfd.valid() &&
      ::syscall(SYS_pidfd_send_signal, running.pidfd.get(), SIGKILL, nullptr, 0) == 0) {
    return;
  }
  (void)running.child.kill();
}

void Stop::store_child(process::Child child) {
  os::UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, child.id(), 0)));
  std::lock_guard lock(child_mutex_);
  child_.emplace(Running{std::move(child), std::move(pidfd)});
  if (stopped()) kill(*child_);
}

std::optional<Result<process::ExitStatus>> Stop::end_child(bool kill_it) {
  std::lock_guard lock(child_mutex_);
  if (!child_) return std::nullopt;
  if (kill_it) kill(*child_);
  Result<process::ExitStatus> status = child_->child.wait();
  child_.reset();
  return status;
}

}  // namespace vem::core::search::engine
