#pragma once

// A window's asynchronous runtime: an Asio io_context served by two threads
// named "vem-async", built the first time the window needs it. Tasks are
// posted handlers or coroutines (asio::co_spawn on executor()); each reports
// back through an Inbox clone it owns. Releasing the runtime stops it and
// abandons unfinished tasks. An exception that escapes a task is logged and
// the thread goes on serving the others.

#include <memory>
#include <optional>

#include <asio/awaitable.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "core/error/core_error.h"
#include "workbench/session/thread_starter.h"

namespace vem::workbench::session {

class AsyncRuntime {
 public:
  static constexpr int kThreads = 2;

  // Builds the runtime and starts its threads; the error of a thread that
  // could not start (the runtime is then not built).
  static core::Result<std::shared_ptr<AsyncRuntime>> start(
      const ThreadStarter& starter = default_thread_starter());

  // Stops the context; the threads end on their own, each keeping the context
  // alive until it has left it, so the last handle may go on any thread. The
  // owner of the starter's threads (the window) joins them.
  ~AsyncRuntime();
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;

  asio::io_context::executor_type executor() { return state_->context.get_executor(); }
  // Stops the context now, while other handles may still hold the runtime:
  // its threads leave it, and tasks not yet finished are abandoned.
  void stop() { state_->context.stop(); }

  struct State {
    asio::io_context context;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  };

 private:
  explicit AsyncRuntime(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace vem::workbench::session
