#include "core/process/async_child.h"

#include <cerrno>
#include <csignal>

#include <asio/awaitable.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/use_awaitable.hpp>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/process/child.h"

namespace vem::core::process {
namespace {

std::optional<AsyncChild::Pipe> descriptor(const asio::any_io_executor& executor, os::UniqueFd fd) {
  if (!fd) return std::nullopt;
  return AsyncChild::Pipe(executor, fd.release());
}

}  // namespace

Result<AsyncChild> AsyncChild::adopt(const asio::any_io_executor& executor, SpawnedProcess spawned,
                                     bool kill_group_on_drop) {
  // A process descriptor is readable once the child has ended; with it the
  // exit is awaited like any other descriptor. The child is not reaped yet, so
  // its id cannot have been reused.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, spawned.pid, 0));
  if (pidfd < 0) {
    const int err = errno;
    ::kill(kill_group_on_drop ? -spawned.pid : spawned.pid, SIGKILL);
    (void)reap(spawned.pid);
    return fail(CoreError::from_errno(err));
  }
  AsyncChild child(spawned.pid, Pipe(executor, pidfd), kill_group_on_drop);
  child.stdin_ = descriptor(executor, std::move(spawned.stdin_pipe));
  child.stdout_ = descriptor(executor, std::move(spawned.stdout_pipe));
  child.stderr_ = descriptor(executor, std::move(spawned.stderr_pipe));
  return child;
}

AsyncChild::AsyncChild(pid_t pid, Pipe pidfd, bool kill_group_on_drop)
    : pid_(pid), kill_group_on_drop_(kill_group_on_drop), pidfd_(std::move(pidfd)) {}

AsyncChild::~AsyncChild() {
  abandon();
}

AsyncChild::AsyncChild(AsyncChild&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)),
      kill_group_on_drop_(other.kill_group_on_drop_),
      status_(other.status_),
      pidfd_(std::move(other.pidfd_)),
      stdin_(std::move(other.stdin_)),
      stdout_(std::move(other.stdout_)),
      stderr_(std::move(other.stderr_)) {}

AsyncChild& AsyncChild::operator=(AsyncChild&& other) noexcept {
  if (this != &other) {
    abandon();
    pid_ = std::exchange(other.pid_, 0);
    kill_group_on_drop_ = other.kill_group_on_drop_;
    status_ = other.status_;
    pidfd_ = std::move(other.pidfd_);
    stdin_ = std::move(other.stdin_);
    stdout_ = std::move(other.stdout_);
    stderr_ = std::move(other.stderr_);
  }
  return *this;
}

void AsyncChild::abandon() {
  if (pid_ > 0 && !status_) {
    // Still unreaped, so the id (also the group id of a leader) is still ours.
    ::kill(kill_group_on_drop_ ? -pid_ : pid_, SIGKILL);
    (void)reap(pid_);
  }
  pid_ = 0;
}

void AsyncChild::kill() {
  if (pid_ > 0 && !status_) ::kill(pid_, SIGKILL);
}

asio::awaitable<Status> AsyncChild::ended() {
  if (status_) co_return Status{};
  if (pid_ <= 0 || !pidfd_) co_return fail(CoreError::from_errno(ECHILD));
  auto [ec] = co_await pidfd_->async_wait(asio::posix::descriptor_base::wait_read,
                                          asio::experimental::as_tuple(asio::use_awaitable));
  if (ec) co_return fail(CoreError::from_error_code(ec));
  co_return Status{};
}

asio::awaitable<Result<ExitStatus>> AsyncChild::wait() {
  if (status_) co_return *status_;
  if (pid_ <= 0 || !pidfd_) co_return fail(CoreError::from_errno(ECHILD));
  auto [ec] = co_await pidfd_->async_wait(asio::posix::descriptor_base::wait_read,
                                          asio::experimental::as_tuple(asio::use_awaitable));
  if (ec) co_return fail(CoreError::from_error_code(ec));
  const auto status = reap(pid_);
  if (!status) co_return fail(status.error());
  status_ = ExitStatus(*status);
  pidfd_.reset();
  co_return *status_;
}

}  // namespace vem::core::process
