#include "workbench/session/process_end.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/runtime/process_identity.h"

namespace vem::workbench::session {
namespace {

// A child running a shell script, ignoring SIGTERM from its start when asked
// (an ignored signal stays ignored across exec).
pid_t start_child(const char* script, bool ignore_term = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (ignore_term) ::signal(SIGTERM, SIG_IGN);
    ::execlp("sh", "sh", "-c", script, nullptr);
    ::_exit(127);
  }
  return pid;
}

// Waits (with a generous bound) until the child runs `sleep`: before its
// exec, a child meant to ignore SIGTERM may not have set that up yet.
void wait_for_sleep(pid_t pid) {
  const std::string comm = "/proc/" + std::to_string(pid) + "/comm";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(comm);
    std::string name;
    if (std::getline(in, name) && name == "sleep") return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int wait_status(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(EndProcesses, OneThatIgnoresTermIsKilledAfterTheGrace) {
  const pid_t stubborn = start_child("exec sleep 30", true);
  const pid_t polite = start_child("exec sleep 30");
  wait_for_sleep(stubborn);
  wait_for_sleep(polite);
  const auto start = core::runtime::start_time(static_cast<std::uint32_t>(stubborn));
  EXPECT_EQ(end_processes({ProcessRef{stubborn, start}, ProcessRef{polite, std::nullopt}}), 1u);
  const int stubborn_status = wait_status(stubborn);
  const int polite_status = wait_status(polite);
  ASSERT_TRUE(WIFSIGNALED(stubborn_status));
  EXPECT_EQ(WTERMSIG(stubborn_status), SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(polite_status));
  EXPECT_EQ(WTERMSIG(polite_status), SIGTERM);
}

TEST(EndProcesses, AReusedIdIsLeftAlone) {
  const pid_t child = start_child("sleep 30");
  const auto start = core::runtime::start_time(static_cast<std::uint32_t>(child));
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(end_processes({ProcessRef{child, *start + 1}, ProcessRef{::getpid(), std::nullopt},
                           ProcessRef{1, std::nullopt}}),
            0u);
  EXPECT_EQ(::kill(child, 0), 0);
  ::kill(child, SIGKILL);
  wait_status(child);
}

}  // namespace
}  // namespace vem::workbench::session
