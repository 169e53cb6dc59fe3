#include "core/process/thread_set.h"

namespace vem::core::process {
namespace {

// Marks a thread of the set ended however its body ends.
class ThreadSetEnd {
 public:
  explicit ThreadSetEnd(std::shared_ptr<std::atomic<bool>> done) : done_(std::move(done)) {}
  ThreadSetEnd(const ThreadSetEnd&) = delete;
  ThreadSetEnd& operator=(const ThreadSetEnd&) = delete;
  ~ThreadSetEnd() { done_->store(true); }

 private:
  std::shared_ptr<std::atomic<bool>> done_;
};

}  // namespace

Status ThreadSet::start(std::string name, std::move_only_function<void()> body) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  Result<std::thread> started =
      start_thread(std::move(name), [body = std::move(body), done]() mutable {
        const ThreadSetEnd end(done);
        body();
      });
  if (!started) return fail(started.error());
  std::vector<Owned> ended;
  const std::lock_guard guard(mutex_);
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (it->first->load()) {
      ended.push_back(std::move(*it));
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
  threads_.emplace_back(std::move(done), JoiningThread(std::move(*started)));
  return {};
}

void ThreadSet::adopt(std::thread thread) {
  const std::lock_guard guard(mutex_);
  threads_.emplace_back(std::make_shared<std::atomic<bool>>(false),
                        JoiningThread(std::move(thread)));
}

void ThreadSet::join_all() {
  // Joined outside the lock, for as long as threads are left: one that ends
  // may still start another.
  for (;;) {
    std::vector<Owned> owned;
    {
      const std::lock_guard guard(mutex_);
      owned.swap(threads_);
    }
    if (owned.empty()) return;
    owned.clear();
  }
}

StartInto starter_of(ThreadSet& threads) {
  return [&threads](std::string name, std::function<void()> work) {
    return threads.start(std::move(name), std::move(work));
  };
}

ThreadSet& process_threads() {
  static ThreadSet threads;
  return threads;
}

StartInto process_starter() {
  return starter_of(process_threads());
}

}  // namespace vem::core::process
