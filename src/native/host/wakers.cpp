#include "native/host/wakers.h"

namespace vem::native::host {

void ControllerWaker::wake() {
  const std::lock_guard guard(mutex_);
  proxy_.post(WakeControllerEvent{});
}

void RepaintWaker::wake_after(std::chrono::nanoseconds delay) const {
  const Clock::time_point now = Clock::now();
  // A delay too large to add to the clock means "some time": the latest instant.
  const Clock::time_point deadline =
      delay > Clock::time_point::max() - now ? Clock::time_point::max() : now + delay;
  proxy_.post(RepaintEvent{window_, passes_->load(), deadline});
}

}  // namespace vem::native::host
