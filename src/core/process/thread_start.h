#pragma once

// Starting the named threads of the program. A thread that the system
// refuses to start is an error value, never an exception, and every thread
// is joined by whoever started it. A body that throws is caught and logged
// at the top of its thread instead of ending the program.

#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "core/error/core_error.h"

namespace vem::core::process {

// Starts a joinable thread carrying `name` (cut to the 15 bytes Linux
// keeps) that runs `body`.
Result<std::thread> start_thread(std::string name, std::move_only_function<void()> body);

// How a module that starts threads is given its way of starting them:
// `start_thread` in the program, a starter that refuses in tests of what
// happens when the system has no room for a thread.
using ThreadStarter =
    std::function<Result<std::thread>(std::string name, std::move_only_function<void()> body)>;

// A started thread that is joined when this goes, for owners whose scope
// ends on more than one path. Empty when nothing was started.
class JoiningThread {
 public:
  JoiningThread() = default;
  explicit JoiningThread(std::thread thread) : thread_(std::move(thread)) {}
  JoiningThread(JoiningThread&&) noexcept = default;
  JoiningThread& operator=(JoiningThread&& other) noexcept {
    join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~JoiningThread() { join(); }

  // Waits for the thread's end; nothing when it is joined already.
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// Names the calling thread.
void set_thread_name(const std::string& name);

}  // namespace vem::core::process
