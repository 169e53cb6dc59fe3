#include "workbench/session/inbox.h"

namespace vem::workbench::session {

void Inbox::send(Message message) const {
  const bool controller = wakes_controller(message.kind);
  {
    std::lock_guard lock(channel_->mutex);
    if (channel_->receiver_alive) channel_->queue.push_back(std::move(message));
  }
  channel_->arrived.notify_one();
  if (waker_) waker_->wake();
  if (controller && shared_) shared_->wake_controller();
}

InboxReceiver::~InboxReceiver() {
  if (!channel_) return;
  std::deque<Message> dropped;  // released outside the lock
  std::lock_guard lock(channel_->mutex);
  channel_->receiver_alive = false;
  dropped.swap(channel_->queue);
}

std::optional<Message> InboxReceiver::try_take() {
  std::lock_guard lock(channel_->mutex);
  if (channel_->queue.empty()) return std::nullopt;
  Message message = std::move(channel_->queue.front());
  channel_->queue.pop_front();
  return message;
}

std::optional<Message> InboxReceiver::take_until(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(channel_->mutex);
  if (!channel_->arrived.wait_until(lock, deadline, [&] { return !channel_->queue.empty(); })) {
    return std::nullopt;
  }
  Message message = std::move(channel_->queue.front());
  channel_->queue.pop_front();
  return message;
}

std::pair<Inbox, InboxReceiver> make_inbox(app::WakerHandle waker,
                                           std::optional<app::Shared> shared) {
  auto channel = std::make_shared<Channel>();
  return {Inbox(channel, std::move(waker), std::move(shared)), InboxReceiver(channel)};
}

}  // namespace vem::workbench::session
