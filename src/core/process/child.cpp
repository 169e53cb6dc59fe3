#include "core/process/child.h"

#include <cerrno>
#include <csignal>

#include <sys/wait.h>

namespace vem::core::process {

Result<int> reap(pid_t pid) {
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, 0) == pid) return status;
    if (errno != EINTR) return fail(CoreError::from_errno(errno));
  }
}

Child::Child(SpawnedProcess spawned)
    : pid_(spawned.pid),
      stdin_(std::move(spawned.stdin_pipe)),
      stdout_(std::move(spawned.stdout_pipe)),
      stderr_(std::move(spawned.stderr_pipe)) {}

Child::~Child() {
  abandon();
}

Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)),
      status_(other.status_),
      stdin_(std::move(other.stdin_)),
      stdout_(std::move(other.stdout_)),
      stderr_(std::move(other.stderr_)) {}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    abandon();
    pid_ = std::exchange(other.pid_, 0);
    status_ = other.status_;
    stdin_ = std::move(other.stdin_);
    stdout_ = std::move(other.stdout_);
    stderr_ = std::move(other.stderr_);
  }
  return *this;
}

void Child::abandon() {
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    (void)reap(pid_);
  }
  pid_ = 0;
}

Status Child::kill() {
  if (pid_ <= 0 || status_) return {};
  if (::kill(pid_, SIGKILL) != 0) return fail(CoreError::from_errno(errno));
  return {};
}

Result<ExitStatus> Child::wait() {
  if (status_) return *status_;
  if (pid_ <= 0) return fail(CoreError::from_errno(ECHILD));
  // The pipes the IDE would write to go first, so a child waiting for the
  // end of its input can finish.
  stdin_.reset();
  const auto status = reap(pid_);
  if (!status) return fail(status.error());
  status_ = ExitStatus(*status);
  return *status_;
}

}  // namespace vem::core::process
