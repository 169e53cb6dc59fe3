#pragma once

// Moving project entries to the desktop's trash, never deleting them for
// good. Each window has one worker thread ("trash"), started on its first
// request, that moves one entry at a time in the order of the calls through
// GIO (the FreeDesktop.org trash: the home trash or the trash at the top of
// the entry's mount, with the record of where it came from). GIO fails rather
// than delete when no trash can take an entry.

#include <condition_variable>
#include <deque>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "native/desktop/answer.h"
#include "native/desktop/helper_thread.h"

namespace vem::native::desktop {

// Success, or the failure text.
using TrashOutcome = std::expected<void, std::string>;

// Moves one entry to the trash on the calling thread.
TrashOutcome move_to_trash(const std::filesystem::path& path);

class TrashWorker {
 public:
  explicit TrashWorker(ThreadStarter start = core::process::start_detached) : start_(start) {}
  // The worker finishes the jobs already queued, answers them and ends.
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

  ThreadStarter start_;
  std::shared_ptr<Channel> channel_;  // none until the first request
};

}  // namespace vem::native::desktop
