#pragma once

// The one way another thread asks a window (or the host's controller) to run
// its tick soon. Implementations live above this layer: the window shell's
// RepaintWaker and the host's ControllerWaker.

#include <memory>

namespace vem::workbench::app {

class Waker {
 public:
  virtual ~Waker() = default;
  // Called from any thread; must not block. Extra calls are harmless.
  virtual void wake() = 0;
};

using WakerHandle = std::shared_ptr<Waker>;

}  // namespace vem::workbench::app
