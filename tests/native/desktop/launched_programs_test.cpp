// The waits for programs started for the user: an ended program is reaped,
// and the owner's end stops the waits of programs that run on.

#include "native/desktop/launched_programs.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "core/process/child.h"
#include "core/process/spawn.h"
#include "core/support/thread_names.h"

namespace vem::native::desktop {
namespace {

pid_t start_launched(std::vector<std::string> args) {
  core::process::Command command;
  command.program = "sleep";
  command.name = "sleep";
  command.lookup_in_path = true;
  command.args = std::move(args);
  auto spawned = core::process::spawn_process(command);
  EXPECT_TRUE(spawned.has_value());
  return spawned ? spawned->pid : -1;
}

TEST(LaunchedPrograms, AnEndedProgramIsReaped) {
  LaunchedPrograms programs;
  const pid_t pid = start_launched({"0"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(programs.watch(pid));
  // Once reaped the child is no longer this process's to wait for.
  bool reaped = false;
  for (int i = 0; i < 1000 && !reaped; ++i) {
    reaped = ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reaped);
}

TEST(LaunchedPrograms, TheOwnersEndLeavesRunningProgramsAndNoThread) {
  const pid_t pid = start_launched({"600"});
  ASSERT_GT(pid, 0);
  {
    LaunchedPrograms programs;
    ASSERT_TRUE(programs.watch(pid));
    ASSERT_TRUE(test::thread_appears("launched-wait"));
  }
  EXPECT_TRUE(test::thread_gone("launched-wait"));
  // The program runs on, still to be reaped.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0);
  ::kill(pid, SIGKILL);
  EXPECT_TRUE(core::process::reap(pid).has_value());
}

}  // namespace
}  // namespace vem::native::desktop
