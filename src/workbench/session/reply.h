#pragma once

// The one-shot answer slot of a request a window hands to someone else (a
// dialog, a clipboard read, a font load). The answerer sends once; the answer
// arrives as a message. A reply dropped without an answer sends nothing.

#include <functional>
#include <optional>
#include <utility>

#include "workbench/session/inbox.h"

namespace vem::workbench::session {

template <typename T>
class Reply {
 public:
  using Wrap = std::move_only_function<Message(T)>;

  Reply(Inbox inbox, Wrap wrap) : inbox_(std::move(inbox)), wrap_(std::move(wrap)) {}

  // Builds the message from the answer and sends it; the reply is used up.
  void send(T value) && {
    Wrap wrap = std::move(wrap_);
    if (!wrap) return;
    Message message = wrap(std::move(value));
    inbox_->send(std::move(message));
    inbox_.reset();
  }

 private:
  std::optional<Inbox> inbox_;
  Wrap wrap_;
};

}  // namespace vem::workbench::session
