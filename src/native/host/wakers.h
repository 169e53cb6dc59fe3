#pragma once

// The host's two wakers. Both may be called from any thread; both only post a
// user event and never touch a window. Once the loop has ended they do
// nothing. They hold no workbench type: the session core's `Waker` interface
// is implemented over them where the host meets the workbench.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "native/host/user_event.h"

namespace vem::native::host {

// Wakes the host's controller step (`WakeController`).
class ControllerWaker {
 public:
  explicit ControllerWaker(EventProxy proxy) : proxy_(std::move(proxy)) {}

  void wake();

 private:
  std::mutex mutex_;
  EventProxy proxy_;
};

// The pass counter of one window: read by its repaint requests, advanced by
// its frame pass.
using PassCounter = std::shared_ptr<std::atomic<std::uint64_t>>;

// Asks one window for a frame: posts `Repaint` with the window's SDL id, the
// window's current pass number and the deadline.
class RepaintWaker {
 public:
  RepaintWaker(EventProxy proxy, std::uint32_t window, PassCounter passes)
      : proxy_(std::move(proxy)), window_(window), passes_(std::move(passes)) {}

  // A frame as soon as possible.
  void wake() const { wake_after(std::chrono::nanoseconds(0)); }
  // A frame no later than `delay` from now.
  void wake_after(std::chrono::nanoseconds delay) const;

 private:
  EventProxy proxy_;
  std::uint32_t window_ = 0;
  PassCounter passes_;
};

}  // namespace vem::native::host
