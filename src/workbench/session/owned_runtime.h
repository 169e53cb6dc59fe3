#pragma once

// The owner's handle of a window's asynchronous runtime: when it goes, the
// runtime stops even while tasks still hold handles of it, so that the owner
// can join the runtime's threads.

#include <memory>

namespace vem::workbench::session {

class AsyncRuntime;

struct OwnedRuntime {
  std::shared_ptr<AsyncRuntime> runtime;

  OwnedRuntime() = default;
  OwnedRuntime(const OwnedRuntime&) = delete;
  OwnedRuntime& operator=(const OwnedRuntime&) = delete;
  ~OwnedRuntime();
};

}  // namespace vem::workbench::session
