#include "core/os/file_lock.h"

#include <cerrno>

#include <sys/file.h>

#include "core/os/fd_io.h"

namespace vem::core::os {
namespace {

Status lock(const UniqueFd& file, int operation) {
  while (::flock(file.get(), operation) != 0) {
    if (errno != EINTR) return fail(CoreError::from_errno(errno));
  }
  return {};
}

}  // namespace

Status FileLock::try_exclusive() {
  Status locked = lock(file_, LOCK_EX | LOCK_NB);
  held_ = held_ || locked.has_value();
  return locked;
}

Status FileLock::exclusive() {
  Status locked = lock(file_, LOCK_EX);
  held_ = held_ || locked.has_value();
  return locked;
}

void FileLock::release() {
  if (held_ && file_.valid()) ::flock(file_.get(), LOCK_UN);
  held_ = false;
  file_.reset();
}

Status FileLock::close() {
  held_ = false;
  if (!file_.valid()) return {};
  return close_reporting(std::move(file_));
}

}  // namespace vem::core::os
