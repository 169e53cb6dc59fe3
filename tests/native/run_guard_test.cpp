// The run guard mode of the built executable, every documented case: the
// guard is started the way captured runs start it, as the leader of a new
// process group with a pipe as its standard input that stays open until the
// test closes it.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/process/child.h"
#include "core/process/spawn.h"
#include "core/support/temp_tree.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

using namespace std::chrono_literals;

const std::string kUsage =
    "vemi: usage: vemi --run-guard [--relay-stdin] -- PROGRAM [ARGS\u2026]\n";

// A running guard: its lifeline, its output and its end.
class Guard {
 public:
  explicit Guard(std::vector<std::string> args) {
    core::process::Command command;
    command.name = "vemi";
    command.program = VEMI_EXE;
    command.args = std::move(args);
    command.stdin_mode = core::process::Stdio::pipe();
    command.new_process_group = true;
    auto spawned = core::process::spawn_process(command);
    EXPECT_TRUE(spawned.has_value());
    if (!spawned) return;
    pid_ = spawned->pid;
    lifeline_ = std::move(spawned->stdin_pipe);
    out_reader_ =
        std::thread(drain, std::move(spawned->stdout_pipe), std::ref(out_), std::ref(mutex_));
    err_reader_ =
        std::thread(drain, std::move(spawned->stderr_pipe), std::ref(err_), std::ref(mutex_));
  }
  ~Guard() {
    if (pid_ > 0 && !status_) {
      ::killpg(pid_, SIGKILL);
      wait();
    }
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

  pid_t pid() const { return pid_; }
  void write(const std::string& bytes) {
    ASSERT_EQ(::write(lifeline_.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void close_lifeline() { lifeline_.reset(); }

  // Waits until standard output holds the text (or a generous bound passes).
  bool wait_out(const std::string& text) {
    for (int i = 0; i < 3000; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (out_.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  // Reaps the guard and collects everything it and its program wrote.
  int wait() {
    if (!status_) status_ = core::process::reap(pid_).value_or(-1);
    if (out_reader_.joinable()) out_reader_.join();
    if (err_reader_.joinable()) err_reader_.join();
    return *status_;
  }
  std::string out() {
    std::lock_guard lock(mutex_);
    return out_;
  }
  std::string err() {
    std::lock_guard lock(mutex_);
    return err_;
  }

 private:
  static void drain(core::os::UniqueFd fd, std::string& into, std::mutex& mutex) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      std::lock_guard lock(mutex);
      into.append(buffer, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = 0;
  core::os::UniqueFd lifeline_;
  std::mutex mutex_;
  std::string out_;
  std::string err_;
  std::thread out_reader_;
  std::thread err_reader_;
  std::optional<int> status_;
};

std::vector<std::string> guarded(std::vector<std::string> program) {
  std::vector<std::string> args = {"--run-guard", "--"};
  args.insert(args.end(), program.begin(), program.end());
  return args;
}

bool gone(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close != std::string::npos && text.size() > close + 2 && text[close + 2] == 'Z')
      return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(RunGuard, CommandLineForms) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--run-guard", "--", "true"}, 0, ""},
      {{"--run-guard", "--", "false"}, 1, ""},
      {{"--run-guard", "--", "sh", "-c", "exit 42"}, 42, ""},
      {{"--run-guard", "--relay-stdin", "--", "true"}, 0, ""},
      {{"--run-guard", "--"}, 2, "vemi: --run-guard: no program\n"},
      {{"--run-guard", "--relay-stdin", "--"}, 2, "vemi: --run-guard: no program\n"},
      {{"--run-guard", "true"}, 2, kUsage},
      {{"--run-guard"}, 2, kUsage},
      {{"--run-guard", "--help"}, 2, kUsage},
      {{"--run-guard", "--bogus", "--", "true"}, 2, kUsage},
      {{"--run-guard", "--relay-stdin", "--relay-stdin", "--", "true"}, 2, kUsage},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& arg : c.args)
      shown += "[" + arg + "]";
    Guard guard(c.args);
    const int status = guard.wait();
    ASSERT_TRUE(WIFEXITED(status)) << shown;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << shown;
    EXPECT_EQ(guard.err(), c.err) << shown;
    EXPECT_EQ(guard.out(), "") << shown;
  }
}

TEST(RunGuard, ProgramsThatCannotStart) {
  test::TempTree dir;
  const auto plain = dir.path() / "plain";
  std::ofstream(plain) << "#!/bin/sh\n";
  ::chmod(plain.c_str(), 0644);
  const auto missing = dir.path() / "missing";

  Guard not_found(guarded({missing.string()}));
  int status = not_found.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 127);
  EXPECT_EQ(not_found.err(), "vemi: cannot start " + missing.string() +
                                 ": No such file or directory (os error 2)\n");

  Guard not_executable(guarded({plain.string()}));
  status = not_executable.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 126);
  EXPECT_EQ(not_executable.err(),
            "vemi: cannot start " + plain.string() + ": Permission denied (os error 13)\n");

  Guard bare(guarded({"vemi-no-such-program"}));
  status = bare.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 127);
}

TEST(RunGuard, EndsTheWayTheProgramEnded) {
  Guard segv(guarded({"sh", "-c", "kill -SEGV $$"}));
  int status = segv.wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_FALSE(WCOREDUMP(status));  // the guard leaves no core file of its own

  Guard realtime(guarded({"sh", "-c", "kill -40 $$"}));
  status = realtime.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 168);
}

TEST(RunGuard, SurvivesTheGroupsSignalAndReportsIt) {
  Guard guard(guarded({"sh", "-c", "echo ready; exec sleep 60"}));
  ASSERT_TRUE(guard.wait_out("ready\n"));
  ASSERT_EQ(::killpg(guard.pid(), SIGTERM), 0);
  const int status = guard.wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(RunGuard, EndOfTheLifelineEndsTheGroup) {
  Guard guard(guarded({"sh", "-c", "echo ready; exec sleep 60"}));
  ASSERT_TRUE(guard.wait_out("ready\n"));
  guard.close_lifeline();
  const int status = guard.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
}

TEST(RunGuard, ProgramIgnoringTheEndOfTheLifelineIsKilled) {
  Guard guard(guarded({"sh", "-c", "trap '' TERM; echo ready; while :; do sleep 0.1; done"}));
  ASSERT_TRUE(guard.wait_out("ready\n"));
  guard.close_lifeline();
  const int status = guard.wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(RunGuard, LeftoverProcessIsKilledWithTheGroup) {
  // The sleeper reports itself only once it ignores TERM, so the lifeline
  // cannot end before the trap is in place.
  Guard guard(
      guarded({"sh", "-c", "sh -c 'trap \"\" TERM; echo $$; echo ready; exec sleep 60' & wait"}));
  ASSERT_TRUE(guard.wait_out("ready\n"));
  const pid_t sleeper = std::stoi(guard.out());
  guard.close_lifeline();
  const int status = guard.wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_TRUE(gone(sleeper));
}

TEST(RunGuard, RelaysItsInputInProtocolMode) {
  Guard guard({"--run-guard", "--relay-stdin", "--", "cat"});
  std::string bytes = "Content-Length: 3\r\n\r\n{}\n";
  for (int i = 0; i < 256; ++i)
    bytes.push_back(static_cast<char>(i));
  guard.write(bytes);
  ASSERT_TRUE(guard.wait_out(bytes));
  guard.close_lifeline();
  const int status = guard.wait();
  // cat ends at the end of its input; the guard may see that first or the
  // end of the lifeline first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 143) << WEXITSTATUS(status);
  EXPECT_EQ(guard.out(), bytes);
  EXPECT_EQ(guard.err(), "");
}

// In protocol mode the relay may be stuck on a program input that a process
// left behind holds open and never reads: the guard still ends with its
// program, and ends the way the program ended.
TEST(RunGuard, ARelayThatCannotWriteDoesNotHoldTheGuard) {
  Guard guard({"--run-guard", "--relay-stdin", "--", "sh", "-c",
               "sleep 600 <&0 >/dev/null 2>&1 & echo $!; sleep 1; exit 3"});
  // More than the program's input pipe takes, less than that and the
  // lifeline's pipe together, so that this write returns.
  guard.write(std::string(96 * 1024, 'x'));
  const int status = guard.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  const pid_t sleeper = std::stoi(guard.out());
  ::kill(sleeper, SIGKILL);
  EXPECT_TRUE(gone(sleeper));
}

}  // namespace
}  // namespace vem::native
