#pragma once

// Collects the batches a watcher delivers on its thread so that a test can
// wait for one with a generous bound.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/watch/fs_change_batch.h"
#include "core/watch/subscriber.h"

namespace vem::core::watch {

class BatchCollector {
 public:
  BatchCallback callback() const {
    return [shared = shared_](FsChangeBatch batch) {
      std::lock_guard lock(shared->mutex);
      shared->batches.push_back(std::move(batch));
      shared->changed.notify_all();
    };
  }

  // Waits until the batches seen so far satisfy the test; false after the bound.
  bool wait_for(const std::function<bool(const std::vector<FsChangeBatch>&)>& test,
                std::chrono::seconds bound = std::chrono::seconds(20)) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound, [&] { return test(shared_->batches); });
  }

  // Waits for a batch that lists the path.
  bool wait_for_path(const std::string& path) const {
    return wait_for([&](const std::vector<FsChangeBatch>& batches) {
      for (const auto& batch : batches) {
        for (const auto& p : batch.paths) {
          if (p == path) return true;
        }
      }
      return false;
    });
  }

  std::vector<FsChangeBatch> batches() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->batches;
  }

  void clear() const {
    std::lock_guard lock(shared_->mutex);
    shared_->batches.clear();
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<FsChangeBatch> batches;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace vem::core::watch
