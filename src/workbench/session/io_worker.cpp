#include "workbench/session/io_worker.h"

#include <exception>

#include "core/log/log.h"
#include "workbench/session/log_target.h"

namespace vem::workbench::session {

namespace {

void run_guarded(Job& job, const std::string& worker) {
  try {
    job();
  } catch (const std::exception& error) {
    core::log::error(kLogTarget, "a worker job failed",
                     {core::log::field("worker", worker), core::log::field("error", error.what())});
  } catch (...) {
    core::log::error(kLogTarget, "a worker job failed",
                     {core::log::field("worker", worker), core::log::field("error", "unknown")});
  }
}

void worker_loop(const std::shared_ptr<IoWorker::Queue>& queue, const std::string& name) {
  while (true) {
    Job job;
    {
      std::unique_lock lock(queue->mutex);
      queue->ready.wait(lock, [&] { return queue->closed || !queue->jobs.empty(); });
      if (queue->jobs.empty()) return;  // closed and drained
      job = std::move(queue->jobs.front());
      queue->jobs.pop_front();
    }
    run_guarded(job, name);
  }
}

}  // namespace

IoWorker IoWorker::start(std::string name, const ThreadStarter& starter) {
  auto queue = std::make_shared<Queue>();
  core::Status started = starter(name, [queue, name] { worker_loop(queue, name); });
  if (!started) {
    core::log::error(
        kLogTarget, "cannot start a worker; running its jobs inline",
        {core::log::field("error", started.error()), core::log::field("worker", name)});
    return IoWorker(std::move(name), nullptr);
  }
  return IoWorker(std::move(name), std::move(queue));
}

IoWorker::~IoWorker() {
  if (!queue_) return;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
  }
  queue_->ready.notify_all();
}

void IoWorker::run(Job job) {
  handle().run(std::move(job));
}

void IoWorker::Handle::run(Job job) const {
  if (!queue_) {
    run_guarded(job, name_);
    return;
  }
  {
    std::lock_guard lock(queue_->mutex);
    queue_->jobs.push_back(std::move(job));
  }
  queue_->ready.notify_one();
}

}  // namespace vem::workbench::session
