#pragma once

// Moving project entries to the desktop's trash, never deleting them for
// good. Each window has one worker thread ("trash"), started on its first
// request and joined when the worker goes, that moves one entry at a time in
// the order of the calls through
// GIO (the FreeDesktop.org trash: the home trash or the trash at the top of
// the entry's mount, with the record of where it came from). GIO fails rather
// than delete when no trash can take an entry.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "core/error/core_error.h"
#include "core/process/thread_start.h"
#include "native/desktop/answer.h"

namespace vem::native::desktop {

// Success, or the failure (CoreError::Message, whose text is for the user).
using TrashOutcome = core::Status;

// Moves one entry to the trash on the calling thread.
TrashOutcome move_to_trash(const std::filesystem::path& path);

class TrashWorker {
 public:
  explicit TrashWorker(core::process::ThreadStarter start = core::process::start_thread)
      : start_(std::move(start)) {}
  // The worker finishes the jobs already queued, answers them and ends; its
  // thread is joined here.
  ~TrashWorker();
  TrashWorker(const TrashWorker&) = delete;
  TrashWorker& operator=(const TrashWorker&) = delete;

  // Queues the entry; returns at once. The answer comes from the worker, or
  // at once when no worker can be started (the next request tries again).
  void trash(std::filesystem::path path, Answer<TrashOutcome> answer);

 private:
  struct Job {
    std::filesystem::path path;
    Answer<TrashOutcome> answer;
  };
  struct Channel {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> jobs;
    bool closed = false;  // the window is gone: finish the queue, then end
  };
  static void run(const std::shared_ptr<Channel>& channel);

  core::process::ThreadStarter start_;
  std::shared_ptr<Channel> channel_;  // none until the first request
  std::thread thread_;
};

}  // namespace vem::native::desktop
