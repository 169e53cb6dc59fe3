#pragma once

// The host's two wakers, the session core's `Waker` of the process's
// controller step and of each window. Both may be called from any thread; both
// only post a user event and never touch a window. Once the loop has ended
// they do nothing.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "native/host/user_event.h"
#include "workbench/app/waker.h"

namespace vem::native::host {

// Wakes the host's controller step (`WakeController`).
class ControllerWaker final : public workbench::app::Waker {
 public:
  explicit ControllerWaker(EventProxy proxy) : proxy_(std::move(proxy)) {}

  void wake() override;

 private:
  std::mutex mutex_;
  EventProxy proxy_;
};

// The pass counter of one window: read by its repaint requests, advanced by
// its frame pass.
using PassCounter = std::shared_ptr<std::atomic<std::uint64_t>>;

// Asks one window for a frame: posts `Repaint` with the window's SDL id, the
// window's current pass number and the deadline.
class RepaintWaker final : public workbench::app::Waker {
 public:
  RepaintWaker(EventProxy proxy, std::uint32_t window, PassCounter passes)
      : proxy_(std::move(proxy)), window_(window), passes_(std::move(passes)) {}

  // A frame as soon as possible.
  void wake() override { wake_after(std::chrono::nanoseconds(0)); }
  // A frame no later than `delay` from now.
  void wake_after(std::chrono::nanoseconds delay) const;

 private:
  EventProxy proxy_;
  std::uint32_t window_ = 0;
  PassCounter passes_;
};

}  // namespace vem::native::host
