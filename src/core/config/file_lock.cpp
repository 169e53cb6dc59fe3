#include "core/config/file_lock.h"

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>

#include "core/config/file_io.h"

namespace vem::core::config {

Result<os::FileLock> acquire_file_lock(const std::filesystem::path& lock_file,
                                       std::chrono::milliseconds wait, std::string busy_message) {
  int fd = -1;
  do {
    // Without blocking, and for reading too: a FIFO in the lock's place then
    // opens at once and is refused by its type instead of holding the open.
    fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  os::FileLock lock{os::UniqueFd(fd)};
  if (Status regular = require_regular_file(fd); !regular) return fail(regular.error());

  constexpr auto kPoll = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    Status locked = lock.try_exclusive();
    if (locked) return lock;
    if (locked.error().os_error() != EWOULDBLOCK) return fail(locked.error());
    if (std::chrono::steady_clock::now() >= deadline)
      return fail(CoreError::Other{std::move(busy_message)});
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace vem::core::config
