#pragma once

// The threads of one owner, each joined when the set goes (or at
// `join_all`); one that has ended is joined at the next start, so that the
// threads of a long-lived owner do not pile up. A thread that ends may
// start another in the same set. Whoever gives a thread work that can wait
// without end stops that work before the set is joined: a flag or token the
// work looks at, a descriptor that wakes its poll, a signal to the child it
// waits for.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/thread_start.h"

namespace vem::core::process {

class ThreadSet {
 public:
  ThreadSet() = default;
  ~ThreadSet() { join_all(); }
  ThreadSet(const ThreadSet&) = delete;
  ThreadSet& operator=(const ThreadSet&) = delete;

  // Starts a thread named `name` that runs `body` (see start_thread). Callable
  // from any thread.
  Status start(std::string name, std::move_only_function<void()> body);

  // Takes a thread started elsewhere whose owner cannot join it (it is that
  // thread itself); it is joined with the others when the set goes.
  void adopt(std::thread thread);

  // Waits for every thread of the set, those they start included.
  void join_all();

 private:
  using Owned = std::pair<std::shared_ptr<std::atomic<bool>>, JoiningThread>;
  std::mutex mutex_;
  std::vector<Owned> threads_;
};

// A way to start threads into a set, handed to modules that do not own the
// threads they start; tests hand in one that refuses.
using StartInto = std::function<Status(std::string name, std::function<void()> work)>;

// Starts threads into `threads`, which must outlive the starter's use.
StartInto starter_of(ThreadSet& threads);

// The set of the process itself, joined at its exit, for threads without an
// owner of their own.
ThreadSet& process_threads();

// Starts threads into process_threads().
StartInto process_starter();

}  // namespace vem::core::process
