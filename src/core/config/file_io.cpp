#include "core/config/file_io.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/os/fd_io.h"
#include "core/os/file_lock.h"

namespace vem::core::config {
Result<std::string> read_whole_file(const std::filesystem::path& path) {
  // Opening without blocking: a FIFO or a device in a file's place would
  // otherwise hold the reader (and any lock it holds) until someone writes.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  const os::UniqueFd file(fd);
  // The type is checked on the opened descriptor, not on the name, so nothing
  // can be swapped in between the check and the read.
  if (Status regular = require_regular_file(file.get()); !regular) return fail(regular.error());
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) < 0) {
    return fail(CoreError::from_errno(errno));
  }
  return os::read_all(file.get());
}

Status require_regular_file(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return fail(CoreError::from_errno(errno));
  if (!S_ISREG(status.st_mode)) return fail(CoreError::io_message("not a regular file"));
  return {};
}

bool is_missing_file(const CoreError& error) {
  const auto* io = error.get<CoreError::Io>();
  return io != nullptr && io->os_error == ENOENT;
}

Status write_flushed(const std::filesystem::path& path, std::string_view bytes, CreateMode mode) {
  // A link in the temporary file's place is refused rather than followed: in a
  // directory that others can write to, it could point the write at any file.
  const int flags = mode == CreateMode::Ordinary
                        ? O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC
                        : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  const mode_t permissions = mode == CreateMode::Ordinary ? 0666 : 0600;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, permissions);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  // Held until the file is complete: the sweep of abandoned temporary files
  // leaves a locked one alone (see core/workspace/stale_temp_files.h).
  os::FileLock file{os::UniqueFd(fd)};
  (void)file.try_exclusive();

  if (Status status = os::write_all(file.fd(), bytes); !status) return status;
  // Without the flush a power loss after the rename can leave an empty file under
  // the real name, which the next start would set aside with every setting in it.
  if (Status status = os::flush_to_disk(file.fd()); !status) return status;
  return file.close();
}

}  // namespace vem::core::config
