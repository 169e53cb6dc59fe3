#pragma once

// Starting a named helper thread that owns a request with its answer, in the
// thread set of the helper's owner (a window's desktop services, or the
// process). When the thread cannot start, the request comes back to the
// caller, which answers it itself, so it is never dropped.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/error/core_error.h"
#include "core/process/thread_set.h"

namespace vem::native::desktop {

using ThreadStarter = core::process::StartInto;

// Runs `body(request)` on a new thread named `name`. On failure the request
// is handed to `refused(request, error)` on the calling thread.
template <class Request, class Body, class Refused>
void run_on_helper_thread(std::string name, Request request, Body body, Refused refused,
                          const ThreadStarter& start) {
  auto shared = std::make_shared<Request>(std::move(request));
  const core::Status started = start(std::move(name), [shared, body]() mutable { body(*shared); });
  if (!started) refused(*shared, started.error());
}

}  // namespace vem::native::desktop
