#include "core/workspace/file_bytes.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/os/unique_fd.h"

namespace vem::core::workspace {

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

Result<std::optional<std::string>> read_if_exists(const std::filesystem::path& path) {
  // Non-blocking, so that a pipe put in the file's place cannot stall the caller.
  os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    if (errno == ENOENT) return std::optional<std::string>();
    return fail(CoreError::from_errno(errno));
  }
  Result<std::string> bytes = read_all(fd.get());
  if (!bytes) return fail(std::move(bytes.error()));
  return std::optional<std::string>(std::move(*bytes));
}

}  // namespace vem::core::workspace
