#include "core/process/cancel.h"

#include <atomic>
#include <list>
#include <mutex>

#include <asio/awaitable.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace vem::core::process {

using Wake = asio::experimental::concurrent_channel<void(asio::error_code, bool)>;

struct CancelInner {
  std::atomic<bool> flag{false};
  std::mutex mutex;
  std::list<std::shared_ptr<Wake>> waiters;
};

namespace {

// Keeps a waiter on the list while its wait is pending; also when the wait is
// itself cancelled, the entry goes away with the frame.
class Registration {
 public:
  Registration(CancelInner& inner, std::shared_ptr<Wake> wake) : inner_(inner) {
    std::lock_guard lock(inner_.mutex);
    it_ = inner_.waiters.insert(inner_.waiters.end(), std::move(wake));
  }
  ~Registration() {
    std::lock_guard lock(inner_.mutex);
    inner_.waiters.erase(it_);
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  CancelInner& inner_;
  std::list<std::shared_ptr<Wake>>::iterator it_;
};

}  // namespace

Cancel::Cancel() : inner_(std::make_shared<CancelInner>()) {}

void Cancel::cancel() const {
  inner_->flag.store(true, std::memory_order_seq_cst);
  // Woken outside the lock: a waiter may resume inline and leave the list.
  std::list<std::shared_ptr<Wake>> waiters;
  {
    std::lock_guard lock(inner_->mutex);
    waiters = inner_->waiters;
  }
  for (const auto& wake : waiters)
    wake->try_send(asio::error_code{}, true);
}

bool Cancel::is_cancelled() const {
  return inner_->flag.load(std::memory_order_seq_cst);
}

asio::awaitable<void> Cancel::cancelled() const {
  const std::shared_ptr<CancelInner> inner = inner_;
  const auto executor = co_await asio::this_coro::executor;
  for (;;) {
    auto wake = std::make_shared<Wake>(executor, 1);
    // Registered before the test: a cancel() in between still finds the waiter.
    Registration registration(*inner, wake);
    if (inner->flag.load(std::memory_order_seq_cst)) co_return;
    co_await wake->async_receive(asio::experimental::as_tuple(asio::use_awaitable));
  }
}

}  // namespace vem::core::process
