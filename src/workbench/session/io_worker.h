#pragma once

// A long-lived background thread of a window that runs boxed jobs one after
// the other, in the order given. Releasing the worker lets the thread finish
// the jobs already queued and end, without waiting for it; the owner of the
// starter's threads (the window) joins it. A
// worker whose thread could not be started runs each job inline, on the
// caller's thread; a job is never dropped unrun. A job that throws is logged
// and the worker goes on with the next one.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "workbench/session/thread_starter.h"

namespace vem::workbench::session {

using Job = std::move_only_function<void()>;

class IoWorker {
 public:
  // Starts the thread; on failure logs "cannot start a worker; running its
  // jobs inline" with the fields error and worker, and returns an inline worker.
  static IoWorker start(std::string name, const ThreadStarter& starter = default_thread_starter());

  IoWorker(IoWorker&&) = default;
  IoWorker& operator=(IoWorker&&) = default;
  IoWorker(const IoWorker&) = delete;
  IoWorker& operator=(const IoWorker&) = delete;
  ~IoWorker();

  // Queues the job, or runs it now when the worker has no thread.
  void run(Job job);

  bool is_inline() const { return queue_ == nullptr; }

  struct Queue;
  // A copyable way to queue jobs on this worker from another thread, as a
  // job of one worker hands work on to the next. Once the worker is
  // released, a job queued after its last one may be dropped unrun.
  class Handle {
   public:
    void run(Job job) const;

   private:
    friend class IoWorker;
    Handle(std::string name, std::shared_ptr<Queue> queue)
        : name_(std::move(name)), queue_(std::move(queue)) {}
    std::string name_;
    std::shared_ptr<Queue> queue_;  // null: inline
  };
  Handle handle() const { return Handle(name_, queue_); }
  const std::string& name() const { return name_; }

  struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> jobs;
    bool closed = false;
  };

 private:
  IoWorker(std::string name, std::shared_ptr<Queue> queue)
      : name_(std::move(name)), queue_(std::move(queue)) {}

  std::string name_;
  std::shared_ptr<Queue> queue_;  // null: inline
};

}  // namespace vem::workbench::session
