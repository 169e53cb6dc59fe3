// A window joins every thread it started when it goes, after stopping the
// work that would keep one waiting.

#include <chrono>
#include <memory>

#include <asio/steady_timer.hpp>
#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "core/support/thread_names.h"
#include "workbench/app/shared.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

// The window's workers, and its runtime while a task waits without end and
// another handle of the runtime is still held.
TEST(WindowThreads, TheWindowsEndEndsItsThreads) {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  auto window = Workbench::in_app(shared, test::make_waker(), test::unwatched());
  std::shared_ptr<AsyncRuntime> held = window->runtime_handle();
  ASSERT_NE(held, nullptr);
  asio::steady_timer never(held->executor(), std::chrono::hours(1));
  never.async_wait([](const asio::error_code&) {});
  ASSERT_TRUE(test::thread_appears("vem-async"));
  ASSERT_TRUE(test::thread_appears("vem-io"));
  window.reset();
  for (const char* name : {"vem-async", "vem-io", "vem-parse", "vem-diff", "vem-fileops"}) {
    EXPECT_TRUE(test::thread_gone(name)) << name;
  }
}

}  // namespace
}  // namespace vem::workbench::session
