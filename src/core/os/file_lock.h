#pragma once

// An exclusive lock on an open file (flock), the one way the program locks
// a file. It owns the descriptor: when it goes, the lock is released first
// and the descriptor closed after. A file that is written while it is locked
// is written through the descriptor the lock lends (`fd`), and closed
// through `close` when the write must know that the close went well.

#include <utility>

#include "core/error/core_error.h"
#include "core/os/unique_fd.h"

namespace vem::core::os {

class FileLock {
 public:
  FileLock() = default;
  // Holds the descriptor, not yet locked.
  explicit FileLock(UniqueFd file) : file_(std::move(file)) {}
  ~FileLock() { release(); }
  FileLock(FileLock&& other) noexcept
      : file_(std::move(other.file_)), held_(std::exchange(other.held_, false)) {}
  FileLock& operator=(FileLock&& other) noexcept {
    if (this != &other) {
      release();
      file_ = std::move(other.file_);
      held_ = std::exchange(other.held_, false);
    }
    return *this;
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock without waiting (an interrupted attempt is repeated).
  // The system's error when it cannot: EWOULDBLOCK while another holds it.
  Status try_exclusive();
  // Waits until the lock is taken.
  Status exclusive();

  bool held() const { return held_; }
  const UniqueFd& file() const { return file_; }
  // The descriptor, lent for reading and writing the locked file; it stays
  // owned by the lock.
  int fd() const { return file_.get(); }

  // Unlocks when held, then closes the descriptor.
  void release();
  // Closes the descriptor now, which ends the lock with it, and reports the
  // failure of the close that `release` drops.
  Status close();

 private:
  UniqueFd file_;
  bool held_ = false;
};

}  // namespace vem::core::os
