#include "core/process/unique_fd.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vem::core::process {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) {
    // The descriptor is released even when close reports EINTR on Linux, so
    // retrying would close someone else's descriptor.
    ::close(fd_);
  }
  fd_ = fd;
}

int make_pipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
  return 0;
}

}  // namespace vem::core::process
