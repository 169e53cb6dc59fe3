#pragma once

// A window's message channel: any number of Inbox clones send, the window's
// InboxReceiver alone takes. Sends never wait and never fail; a message sent
// after the receiver is gone is dropped silently, and the window's waker is
// called either way.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "workbench/app/shared.h"
#include "workbench/app/waker.h"
#include "workbench/session/message.h"

namespace vem::workbench::session {

struct Channel {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Message> queue;
  bool receiver_alive = true;
};

class Inbox {
 public:
  Inbox(std::shared_ptr<Channel> channel, app::WakerHandle waker, std::optional<app::Shared> shared)
      : channel_(std::move(channel)), waker_(std::move(waker)), shared_(std::move(shared)) {}

  // Queues the message, wakes the window and, for the five controller-waking
  // kinds, the host's controller too (when the inbox knows the shared state).
  void send(Message message) const;

  const app::WakerHandle& waker() const { return waker_; }

 private:
  std::shared_ptr<Channel> channel_;
  app::WakerHandle waker_;
  std::optional<app::Shared> shared_;
};

class InboxReceiver {
 public:
  explicit InboxReceiver(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
  ~InboxReceiver();
  InboxReceiver(InboxReceiver&&) = default;
  InboxReceiver& operator=(InboxReceiver&&) = delete;
  InboxReceiver(const InboxReceiver&) = delete;
  InboxReceiver& operator=(const InboxReceiver&) = delete;

  // The next queued message, without waiting.
  std::optional<Message> try_take();
  // The next message, waiting no later than `deadline`.
  std::optional<Message> take_until(std::chrono::steady_clock::time_point deadline);

 private:
  std::shared_ptr<Channel> channel_;
};

// A new channel: the sending end with the waker and the shared state, and the
// receiving end.
std::pair<Inbox, InboxReceiver> make_inbox(app::WakerHandle waker,
                                           std::optional<app::Shared> shared);

}  // namespace vem::workbench::session
