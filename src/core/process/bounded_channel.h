#pragma once

// A bounded first-in, first-out channel between threads, from any number of
// senders to one receiver. A sender waits while the channel is full, so a
// slow receiver slows the senders instead of letting the queue grow; a send
// fails once the receiver is gone. The receiver learns when every sender is
// gone and nothing is left.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace vem::core::process {

template <typename T>
class BoundedChannel {
  struct State {
    std::mutex mutex;
    std::condition_variable not_empty;
    std::condition_variable not_full;
    std::deque<T> items;
    std::size_t capacity = 1;
    std::size_t senders = 0;
    bool receiver_gone = false;
  };

 public:
  class Sender {
   public:
    Sender() = default;
    Sender(const Sender& other) : state_(other.state_) { attach(); }
    Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
    Sender& operator=(Sender other) noexcept {
      std::swap(state_, other.state_);
      return *this;
    }
    ~Sender() { detach(); }

    // Waits while the channel is full. False when the receiver is gone.
    bool send(T item) const {
      if (!state_) return false;
      std::unique_lock lock(state_->mutex);
      state_->not_full.wait(
          lock, [&] { return state_->receiver_gone || state_->items.size() < state_->capacity; });
      if (state_->receiver_gone) return false;
      state_->items.push_back(std::move(item));
      lock.unlock();
      state_->not_empty.notify_one();
      return true;
    }

   private:
    friend class BoundedChannel;
    explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) { attach(); }
    void attach() {
      if (!state_) return;
      std::lock_guard lock(state_->mutex);
      ++state_->senders;
    }
    void detach() {
      if (!state_) return;
      bool last = false;
      {
        std::lock_guard lock(state_->mutex);
        last = --state_->senders == 0;
      }
      if (last) state_->not_empty.notify_all();
      state_.reset();
    }

    std::shared_ptr<State> state_;
  };

  class Receiver {
   public:
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) = delete;
    ~Receiver() {
      if (!state_) return;
      {
        std::lock_guard lock(state_->mutex);
        state_->receiver_gone = true;
        state_->items.clear();
      }
      state_->not_full.notify_all();
    }

    enum class Status { Item, Timeout, Disconnected };

    // Waits for an item until the deadline. Disconnected once every sender
    // is gone and every item sent has been taken.
    Status receive_until(std::chrono::steady_clock::time_point deadline, T& out) {
      std::unique_lock lock(state_->mutex);
      const bool ready = state_->not_empty.wait_until(lock, deadline, [&] { return has_news(); });
      return take(lock, ready, out);
    }

    // Waits for an item without a limit.
    Status receive(T& out) {
      std::unique_lock lock(state_->mutex);
      state_->not_empty.wait(lock, [&] { return has_news(); });
      return take(lock, true, out);
    }

   private:
    friend class BoundedChannel;
    explicit Receiver(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool has_news() const { return !state_->items.empty() || state_->senders == 0; }
    Status take(std::unique_lock<std::mutex>& lock, bool ready, T& out) {
      if (state_->items.empty()) return ready ? Status::Disconnected : Status::Timeout;
      out = std::move(state_->items.front());
      state_->items.pop_front();
      lock.unlock();
      state_->not_full.notify_one();
      return Status::Item;
    }

    std::shared_ptr<State> state_;
  };

  static std::pair<Sender, Receiver> make(std::size_t capacity) {
    auto state = std::make_shared<State>();
    state->capacity = capacity == 0 ? 1 : capacity;
    return {Sender(state), Receiver(state)};
  }
};

}  // namespace vem::core::process
