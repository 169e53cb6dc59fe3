#include "core/os/unique_fd.h"

#include <unistd.h>

namespace vem::core::os {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) {
    // The descriptor is released even when close reports EINTR on Linux, so
    // retrying would close someone else's descriptor.
    ::close(fd_);
  }
  fd_ = fd;
}

}  // namespace vem::core::os
