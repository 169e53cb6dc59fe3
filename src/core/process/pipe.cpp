#include "core/process/pipe.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vem::core::process {

int make_pipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
  return 0;
}

}  // namespace vem::core::process
