#include "core/os/fd_io.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vem::core::os {

Result<std::string> read_all(int fd) {
  std::string bytes;
  char buffer[64 * 1024];
  while (true) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

Result<std::string> read_file(const char* path) {
  int fd = -1;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  const UniqueFd file(fd);
  return read_all(file.get());
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (count == 0) return fail(CoreError::io_message("failed to write whole buffer"));
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

Status flush_to_disk(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail(CoreError::from_errno(errno));
  }
  return {};
}

Status close_reporting(UniqueFd fd) {
  // On Linux the descriptor is gone after close even when it reports EINTR.
  if (::close(fd.release()) != 0 && errno != EINTR) return fail(CoreError::from_errno(errno));
  return {};
}

}  // namespace vem::core::os
