#include "core/agent_tasks/runner_wait.h"

#include <future>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"
#include "core/support/thread_names.h"

namespace vem::core::agent_tasks {
namespace {

struct RunnerWaitFixture : ::testing::Test {
  test::TempTree tree;
  TaskFile file{tree.mkdir("config"), std::chrono::milliseconds(5000)};
  std::filesystem::path runners = tree.mkdir("config/agent-runners");
  RunnerWaits waits;
};

TEST_F(RunnerWaitFixture, EndedRunnerLockIsDeletedAndReported) {
  const std::filesystem::path lock = tree.write("config/agent-runners/1.lock", "");
  const int fd = ::open(lock.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::promise<void> ended;
  ASSERT_TRUE(waits.wait_for_end(file, lock, [&] { ended.set_value(); }));
  EXPECT_TRUE(std::filesystem::exists(lock));
  ::close(fd);  // the runner ends
  ended.get_future().wait();
  EXPECT_FALSE(std::filesystem::exists(lock));
}

TEST_F(RunnerWaitFixture, GoneLockCallsBackAtOnce) {
  std::promise<void> ended;
  ASSERT_TRUE(waits.wait_for_end(file, runners / "2.lock", [&] { ended.set_value(); }));
  ended.get_future().wait();
}

TEST_F(RunnerWaitFixture, LockOutsideThisConfigurationIsNeverTouched) {
  test::LogCapture capture;
  const std::filesystem::path elsewhere = tree.write("victim/agent-runners/important.lock", "data");
  EXPECT_FALSE(waits.wait_for_end(file, elsewhere, [] {}));
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
  EXPECT_TRUE(capture.contains({"runner lock refused", "important.lock"}));
  // A dotted path that leads out of the folder is refused the same way.
  EXPECT_FALSE(waits.wait_for_end(
      file, runners / ".." / ".." / "victim" / "agent-runners" / "important.lock", [] {}));
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
}

TEST_F(RunnerWaitFixture, LinkedLockIsNotFollowed) {
  const std::filesystem::path victim = tree.write("victim.lock", "data");
  std::filesystem::create_symlink(victim, runners / "3.lock");
  // A link is no runner lock at all.
  EXPECT_FALSE(waits.wait_for_end(file, runners / "3.lock", [] {}));
  EXPECT_TRUE(std::filesystem::exists(victim));
  EXPECT_TRUE(std::filesystem::is_symlink(runners / "3.lock"));
}

TEST_F(RunnerWaitFixture, LinkedRunnersFolderIsRefused) {
  test::TempTree other;
  const std::filesystem::path real = other.mkdir("agent-runners");
  const std::filesystem::path victim = other.write("agent-runners/4.lock", "data");
  std::filesystem::remove(runners);
  std::filesystem::create_directory_symlink(real, runners);
  EXPECT_FALSE(waits.wait_for_end(file, runners / "4.lock", [] {}));
  EXPECT_TRUE(std::filesystem::exists(victim));
}

TEST_F(RunnerWaitFixture, OwnerEndsAWaitForARunnerThatLivesOn) {
  const std::filesystem::path lock = tree.write("config/agent-runners/5.lock", "");
  const int fd = ::open(lock.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  bool called = false;
  {
    RunnerWaits owner;
    ASSERT_TRUE(owner.wait_for_end(file, lock, [&] { called = true; }));
    ASSERT_TRUE(test::thread_appears("vemi-runner-end"));
  }
  EXPECT_TRUE(test::thread_gone("vemi-runner-end"));
  EXPECT_FALSE(called);
  // The runner still holds its lock: the file is its own.
  EXPECT_TRUE(std::filesystem::exists(lock));
  ::close(fd);
}

TEST(RunnerLockShape, NeedsAnAbsoluteLockInARunnersFolder) {
  EXPECT_FALSE(is_runner_lock("agent-runners/1.lock"));
  EXPECT_FALSE(is_runner_lock("/tmp/other/1.lock"));
  EXPECT_FALSE(is_runner_lock("/tmp/agent-runners/1.txt"));
  EXPECT_TRUE(is_runner_lock("/nonexistent-vemi/agent-runners/1.lock"));
}

}  // namespace
}  // namespace vem::core::agent_tasks
