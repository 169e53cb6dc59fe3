#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <asio/post.hpp>
#include <gtest/gtest.h>

#include "core/support/log_capture.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/io_worker.h"

namespace vem::workbench::session {
namespace {

ThreadStarter failing_starter() {
  return [](std::string, std::function<void()>) -> core::Status {
    return core::fail(core::CoreError::io_message("no threads today"));
  };
}

// Waits, with a generous bound, until the condition holds.
template <typename F>
bool eventually(F condition) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > bound) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(IoWorker, RunsJobsInOrderOneAfterTheOther) {
  IoWorker worker = IoWorker::start("vem-io");
  std::mutex mutex;
  std::vector<int> seen;
  std::atomic<bool> first_running{false};
  worker.run([&] {
    first_running = true;
    std::lock_guard lock(mutex);
    seen.push_back(1);
  });
  worker.run([&] {
    std::lock_guard lock(mutex);
    seen.push_back(first_running ? 2 : -2);
  });
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(mutex);
    return seen.size() == 2;
  }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(IoWorker, WithoutAThreadJobsRunInline) {
  test::LogCapture capture;
  IoWorker worker = IoWorker::start("vem-parse", failing_starter());
  EXPECT_TRUE(worker.is_inline());
  bool ran = false;
  worker.run([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(capture.contains({"cannot start a worker; running its jobs inline", "vem-parse"}));
}

TEST(IoWorker, DroppedWorkerStillRunsItsQueuedJobs) {
  std::atomic<int> done{0};
  std::mutex gate;
  std::unique_lock hold(gate);
  {
    IoWorker worker = IoWorker::start("vem-diff");
    worker.run([&] {
      std::lock_guard wait(gate);
      ++done;
    });
    worker.run([&] { ++done; });
    worker.run([&] { ++done; });
  }  // the drop does not wait: the first job is still held at the gate
  EXPECT_EQ(done.load(), 0);
  hold.unlock();
  EXPECT_TRUE(eventually([&] { return done.load() == 3; }));
}

TEST(IoWorker, AThrowingJobIsLoggedAndTheWorkerGoesOn) {
  test::LogCapture capture;
  IoWorker worker = IoWorker::start("vem-io");
  std::atomic<bool> after{false};
  worker.run([] { throw std::runtime_error("boom"); });
  worker.run([&] { after = true; });
  EXPECT_TRUE(eventually([&] { return after.load(); }));
  EXPECT_TRUE(capture.contains({"a worker job failed", "boom"}));
}

TEST(AsyncRuntime, FailedStartIsAnError) {
  EXPECT_FALSE(AsyncRuntime::start(failing_starter()).has_value());
}

TEST(AsyncRuntime, AThrowingTaskDoesNotStopTheOthers) {
  test::LogCapture capture;
  auto runtime = AsyncRuntime::start();
  ASSERT_TRUE(runtime.has_value());
  std::atomic<int> done{0};
  for (int i = 0; i < 4; ++i)
    asio::post((*runtime)->executor(), [] { throw std::runtime_error("task"); });
  for (int i = 0; i < 4; ++i)
    asio::post((*runtime)->executor(), [&] { ++done; });
  EXPECT_TRUE(eventually([&] { return done.load() == 4; }));
  EXPECT_TRUE(capture.contains({"an async task failed"}));
}

}  // namespace
}  // namespace vem::workbench::session
