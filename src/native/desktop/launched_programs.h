#pragma once

// The programs started for the user (xdg-open and what it runs), each waited
// for by a thread of its own ("launched-wait") so that none is left a
// zombie. The programs belong to the user, not to a window: they are owned
// by the process, and when it ends the waits are stopped and their threads
// joined while the programs run on.

#include <sys/types.h>

#include "core/error/core_error.h"
#include "core/os/unique_fd.h"
#include "core/process/thread_set.h"

namespace vem::native::desktop {

class LaunchedPrograms {
 public:
  // The process's own, stopped at its exit.
  static LaunchedPrograms& of_process();

  LaunchedPrograms();
  // Stops the waits still going and joins their threads; the programs are
  // left running.
  ~LaunchedPrograms();
  LaunchedPrograms(const LaunchedPrograms&) = delete;
  LaunchedPrograms& operator=(const LaunchedPrograms&) = delete;

  // Waits for the child `pid` on a new thread and reaps it when it ends.
  // The error of a thread that cannot start; the child then stays a zombie
  // until the process ends.
  core::Status watch(pid_t pid);

 private:
  core::os::UniqueFd stop_;  // an eventfd, readable once the waits are to stop
  core::process::ThreadSet waits_;
};

}  // namespace vem::native::desktop
