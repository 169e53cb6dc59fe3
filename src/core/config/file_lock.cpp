#include "core/config/file_lock.h"

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/config/file_io.h"

namespace vem::core::config {

FileLock::~FileLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

Result<FileLock> FileLock::acquire(const std::filesystem::path& lock_file,
                                   std::chrono::milliseconds wait, std::string busy_message) {
  int fd = -1;
  do {
    // Without blocking, and for reading too: a FIFO in the lock's place then
    // opens at once and is refused by its type instead of holding the open.
    fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  if (Status regular = require_regular_file(fd); !regular) {
    ::close(fd);
    return fail(regular.error());
  }

  constexpr auto kPoll = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      if (error != EWOULDBLOCK) return fail(CoreError::from_errno(error));
      return fail(CoreError::Other{std::move(busy_message)});
    }
    std::this_thread::sleep_for(kPoll);
  }
  return FileLock(fd);
}

}  // namespace vem::core::config
