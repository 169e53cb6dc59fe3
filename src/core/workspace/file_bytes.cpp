#include "core/workspace/file_bytes.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/os/fd_io.h"

namespace vem::core::workspace {

Result<std::optional<std::string>> read_if_exists(const std::filesystem::path& path) {
  // Non-blocking, so that a pipe put in the file's place cannot stall the caller.
  os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    if (errno == ENOENT) return std::optional<std::string>();
    return fail(CoreError::from_errno(errno));
  }
  Result<std::string> bytes = os::read_all(fd.get());
  if (!bytes) return fail(std::move(bytes.error()));
  return std::optional<std::string>(std::move(*bytes));
}

}  // namespace vem::core::workspace
