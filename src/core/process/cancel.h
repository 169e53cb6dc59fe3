#pragma once

// A cancellation token shared by every copy: set once by cancel(), never
// cleared. Awaiting cancelled() ends as soon as the token is set, so a
// collecting tool run can race it against the child.

#include <memory>

#include "core/process/awaitable_decl.h"

namespace vem::core::process {

struct CancelInner;

class Cancel {
 public:
  Cancel();

  // Sets the flag, then wakes every waiter. Callable from any thread.
  void cancel() const;
  bool is_cancelled() const;
  // Completes once the flag is set; at once when it already is.
  Awaitable<void> cancelled() const;

 private:
  std::shared_ptr<CancelInner> inner_;
};

}  // namespace vem::core::process
