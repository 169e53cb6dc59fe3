#include "workbench/session/async_runtime.h"

#include <exception>

#include "core/log/log.h"
#include "workbench/session/log_target.h"
#include "workbench/session/owned_runtime.h"

namespace vem::workbench::session {

namespace {

void serve(const std::shared_ptr<AsyncRuntime::State>& state) {
  while (true) {
    try {
      state->context.run();
      return;
    } catch (const std::exception& error) {
      core::log::error(kLogTarget, "an async task failed",
                       {core::log::field("error", error.what())});
    } catch (...) {
      core::log::error(kLogTarget, "an async task failed", {core::log::field("error", "unknown")});
    }
  }
}

}  // namespace

core::Result<std::shared_ptr<AsyncRuntime>> AsyncRuntime::start(const ThreadStarter& starter) {
  auto state = std::make_shared<State>();
  state->work.emplace(state->context.get_executor());
  for (int i = 0; i < kThreads; ++i) {
    core::Status started = starter("vem-async", [state] { serve(state); });
    if (!started) {
      // Threads already running leave once the context stops.
      state->work.reset();
      state->context.stop();
      return core::fail(started.error());
    }
  }
  return std::shared_ptr<AsyncRuntime>(new AsyncRuntime(std::move(state)));
}

OwnedRuntime::~OwnedRuntime() {
  if (runtime) runtime->stop();
}

AsyncRuntime::~AsyncRuntime() {
  state_->work.reset();
  state_->context.stop();
}

}  // namespace vem::workbench::session
