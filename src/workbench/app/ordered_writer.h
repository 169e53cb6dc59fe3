#pragma once

// Writes of one file made outside the shared lock, in the order of the changes
// they carry. A change takes a sequence number while the shared lock is held
// (together with its copy of the data); the write then runs under this
// writer's own mutex and is skipped when a later copy was written already, so
// the file never goes back to an older content and a slow disk never holds up
// the shared lock.

#include <cstdint>
#include <mutex>

namespace vem::workbench::app {

class OrderedWriter {
 public:
  // Call with the shared lock held, when the copy is taken.
  std::uint64_t next() { return ++issued_; }

  // Runs `write` unless a copy with a later number was written already.
  template <typename F>
  void write(std::uint64_t sequence, F&& write) {
    std::lock_guard lock(mutex_);
    if (sequence <= written_) return;
    write();
    written_ = sequence;
  }

 private:
  std::uint64_t issued_ = 0;  // guarded by the shared lock
  std::mutex mutex_;
  std::uint64_t written_ = 0;  // guarded by mutex_
};

}  // namespace vem::workbench::app
