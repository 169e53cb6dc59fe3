#pragma once

// The desktop's trash as the file operations see it. The native host
// provides the implementation (the freedesktop trash); the services library
// only calls it.

#include <filesystem>
#include <functional>

#include "core/error/core_error.h"

namespace vem::core::fileops {

// Success, or the failure, whose text is for the user.
using TrashOutcome = Status;
using TrashReply = std::function<void(TrashOutcome)>;

class Trash {
 public:
  virtual ~Trash() = default;
  // Moves the entry at the absolute path to the trash, on a thread of its
  // own, and answers exactly once through the reply ("cannot start the trash
  // thread" when that thread cannot be started). Never deletes anything for
  // good.
  virtual void trash(const std::filesystem::path& absolute, TrashReply reply) = 0;
};

// Asks the trash and waits for its answer on the calling thread. A reply that
// is dropped unanswered counts as a failure, so the wait always ends.
TrashOutcome trash_and_wait(Trash& trash, const std::filesystem::path& absolute);

}  // namespace vem::core::fileops
