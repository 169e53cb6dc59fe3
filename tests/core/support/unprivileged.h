#pragma once

// Runs a check in a child process that permissions bind: as root, which
// reads and writes everywhere, the child first becomes the user "nobody"
// (65534). Header-only, so that the tests of every library use the same one.

#include <functional>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vem::test {

inline constexpr uid_t kUnprivilegedId = 65534;

// The child's exit status: 0 when the check held, 1 when it did not, 3 when
// the child could not change its user; -1 when it ended otherwise.
inline int run_unprivileged(const std::function<bool()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)) {
      ::_exit(3);
    }
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vem::test
