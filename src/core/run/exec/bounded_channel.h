#pragma once

// A multi-producer, single-consumer channel between threads. With a capacity
// a send blocks while the channel is full, so a slow receiver slows the
// senders instead of letting the queue grow. A send fails once the receiver
// is gone; a receive reports the channel closed once every sender is gone and
// nothing is left.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace vem::core::run::exec {

template <typename T>
class ChannelState {
 public:
  explicit ChannelState(std::size_t capacity) : capacity_(capacity) {}

  bool send(T value) {
    std::unique_lock lock(mutex_);
    not_full_.wait(lock,
                   [&] { return !receiver_alive_ || capacity_ == 0 || queue_.size() < capacity_; });
    if (!receiver_alive_) return false;
    queue_.push_back(std::move(value));
    not_empty_.notify_one();
    return true;
  }

  enum class Status { Value, Timeout, Closed };

  // Waits without a limit when no deadline is given.
  Status receive(std::optional<std::chrono::steady_clock::time_point> deadline, T& out) {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !queue_.empty() || senders_ == 0; };
    if (deadline) {
      if (!not_empty_.wait_until(lock, *deadline, ready)) return Status::Timeout;
    } else {
      not_empty_.wait(lock, ready);
    }
    if (queue_.empty()) return Status::Closed;
    out = std::move(queue_.front());
    queue_.pop_front();
    not_full_.notify_one();
    return Status::Value;
  }

  void add_sender() {
    std::lock_guard lock(mutex_);
    ++senders_;
  }
  void drop_sender() {
    std::lock_guard lock(mutex_);
    if (--senders_ == 0) not_empty_.notify_all();
  }
  void drop_receiver() {
    std::lock_guard lock(mutex_);
    receiver_alive_ = false;
    queue_.clear();
    not_full_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable not_empty_;
  std::condition_variable not_full_;
  std::deque<T> queue_;
  std::size_t capacity_;
  std::size_t senders_ = 0;
  bool receiver_alive_ = true;
};

template <typename T>
class Sender {
 public:
  explicit Sender(std::shared_ptr<ChannelState<T>> state) : state_(std::move(state)) {
    state_->add_sender();
  }
  Sender(const Sender& other) : Sender(other.state_) {}
  Sender(Sender&& other) noexcept = default;
  Sender& operator=(const Sender&) = delete;
  Sender& operator=(Sender&&) = delete;
  ~Sender() {
    if (state_) state_->drop_sender();
  }

  bool send(T value) const { return state_->send(std::move(value)); }

 private:
  std::shared_ptr<ChannelState<T>> state_;
};

template <typename T>
class Receiver {
 public:
  using Status = typename ChannelState<T>::Status;

  explicit Receiver(std::shared_ptr<ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(Receiver&& other) noexcept = default;
  Receiver& operator=(Receiver&&) = delete;
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() {
    if (state_) state_->drop_receiver();
  }

  Status receive(T& out) { return state_->receive(std::nullopt, out); }
  Status receive_until(std::chrono::steady_clock::time_point deadline, T& out) {
    return state_->receive(deadline, out);
  }

 private:
  std::shared_ptr<ChannelState<T>> state_;
};

// Capacity 0 means unbounded.
template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel(std::size_t capacity) {
  auto state = std::make_shared<ChannelState<T>>(capacity);
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace vem::core::run::exec
