#include "native/desktop/launched_programs.h"

#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vem::native::desktop {
namespace {

// Without a pidfd (an old kernel) the child is looked at this often instead.
constexpr int kLaunchedRetryMs = 100;

// Reaps the child once it ends; returns early when `stop` becomes readable.
void wait_launched(pid_t pid, int stop) {
  const core::os::UniqueFd ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  for (;;) {
    int status = 0;
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped != 0 && !(reaped < 0 && errno == EINTR)) return;
    pollfd watched[2] = {{stop, POLLIN, 0}, {ended.get(), POLLIN, 0}};
    const int count = ended.valid() ? 2 : 1;
    if (::poll(watched, count, ended.valid() ? -1 : kLaunchedRetryMs) > 0 &&
        (watched[0].revents & POLLIN) != 0) {
      return;
    }
  }
}

}  // namespace

LaunchedPrograms& LaunchedPrograms::of_process() {
  static LaunchedPrograms programs;
  return programs;
}

LaunchedPrograms::LaunchedPrograms() : stop_(::eventfd(0, EFD_CLOEXEC)) {}

LaunchedPrograms::~LaunchedPrograms() {
  const std::uint64_t one = 1;
  if (stop_.valid()) (void)!::write(stop_.get(), &one, sizeof one);
  waits_.join_all();
}

core::Status LaunchedPrograms::watch(pid_t pid) {
  if (!stop_.valid()) return core::fail(core::CoreError::io_message("no event descriptor"));
  return waits_.start("launched-wait", [pid, stop = stop_.get()] { wait_launched(pid, stop); });
}

}  // namespace vem::native::desktop
