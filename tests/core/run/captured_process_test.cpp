#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/process/process_test_support.h"
#include "core/process/search_path.h"
#include "core/process/session_vars.h"
#include "core/run/exec/group.h"
#include "core/run/exec/spawn_with.h"
#include "core/run/recording_sink.h"
#include "core/support/temp_tree.h"
#include "core/support/thread_names.h"

namespace vem::core::run::exec {
namespace {

using namespace std::chrono_literals;
using test::RecordingSink;
using test::TempTree;

ProcessSpec shell(const std::string& script, const std::filesystem::path& cwd = "/") {
  return ProcessSpec{"sh", {"-c", script}, cwd, {}, std::nullopt};
}

Spawned start(const ProcessSpec& spec, const std::shared_ptr<RecordingSink>& sink) {
  auto spawned = spawn_with(spec, sink, false);
  EXPECT_TRUE(spawned.has_value()) << spawned.error().to_string();
  return std::move(*spawned);
}

std::set<std::string> thread_names() {
  std::set<std::string> names;
  DIR* tasks = ::opendir("/proc/self/task");
  while (const dirent* entry = ::readdir(tasks)) {
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name)) names.insert(name);
  }
  ::closedir(tasks);
  return names;
}

// Threads name themselves when they start; give them a moment.
bool has_thread(const std::string& name) {
  for (int i = 0; i < 1000; ++i) {
    if (thread_names().count(name) == 1) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(CapturedProcess, StartFailuresNameTheProgramAndReleaseTheSink) {
  TempTree dir;
  auto sink = std::make_shared<RecordingSink>();
  struct Case {
    ProcessSpec spec;
    std::string error;
  };
  const std::vector<Case> cases = {
      {ProcessSpec{"vemi-no-such-program", {}, dir.path(), {}, std::nullopt},
       "required tool is not available: vemi-no-such-program"},
      {ProcessSpec{"./absent", {}, dir.path(), {}, std::nullopt},
       "required tool is not available: ./absent"},
      {ProcessSpec{"sh", {}, dir.path() / "gone", {}, std::nullopt},
       "invalid argument: working directory " + (dir.path() / "gone").string() + " does not exist"},
      {ProcessSpec{"sh", {}, dir.path(), {EnvChange::unset("PATH")}, std::nullopt},
       "required tool is not available: sh"},
      {ProcessSpec{"sh", {}, dir.path(), {EnvChange::set("A=B", "x")}, std::nullopt},
       "invalid argument: \"A=B\" is not a valid environment variable name"},
  };
  for (const Case& c : cases) {
    auto spawned = spawn_with(c.spec, sink, false);
    ASSERT_FALSE(spawned.has_value()) << c.error;
    EXPECT_EQ(spawned.error().to_string(), c.error);
  }
  test::write_file(dir.path() / "plain", "not a program", 0644);
  auto refused = spawn_with(ProcessSpec{"./plain", {}, dir.path(), {}, std::nullopt}, sink, false);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().to_string().rfind("cannot start ./plain: Permission denied", 0), 0u)
      << refused.error().to_string();
  EXPECT_EQ(sink.use_count(), 1);
  EXPECT_EQ(sink->exits(), 0);
}

TEST(CapturedProcess, ProgramsResolveFromTheWorkingFolderAndTheGivenPath) {
  TempTree dir;
  std::filesystem::create_directories(dir.path() / "bin");
  test::write_script(dir.path() / "bin" / "tool", "echo from-tool");
  EXPECT_EQ(resolve_program("bin/tool", dir.path(), {}), dir.path() / "bin" / "tool");
  EXPECT_EQ(resolve_program("tool", dir.path(), {EnvChange::set("PATH", "bin")}),
            dir.path() / "bin" / "tool");
  EXPECT_EQ(resolve_program("tool", dir.path(),
                            {EnvChange::set("PATH", "bin"), EnvChange::unset("PATH")}),
            std::nullopt);
  EXPECT_EQ(resolve_program("tool", dir.path(), {EnvChange::set("PATH", "")}), std::nullopt);
  EXPECT_EQ(resolve_program("bin", dir.path(), {EnvChange::set("PATH", ".")}), std::nullopt);

  auto sink = std::make_shared<RecordingSink>();
  start(ProcessSpec{"bin/tool", {}, dir.path(), {}, std::nullopt}, sink);
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  EXPECT_EQ(sink->out(), "from-tool\n");
}

TEST(CapturedProcess, DeliversAllOutputBeforeTheEnd) {
  auto sink = std::make_shared<RecordingSink>();
  start(shell("head -c 3000000 /dev/zero; head -c 2000000 /dev/zero >&2; printf tail; exit 7"),
        sink);
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(*exit, (ExitInfo{7, std::nullopt, false, false}));
  EXPECT_EQ(sink->out().size(), 3000004u);
  EXPECT_EQ(sink->out().substr(3000000), "tail");
  EXPECT_EQ(sink->err().size(), 2000000u);
  EXPECT_EQ(sink->exits(), 1);
  EXPECT_EQ(sink->calls_after_exit(), 0);
}

TEST(CapturedProcess, EnvironmentDropsSessionVariablesAndAppliesChanges) {
  ::setenv("CLAUDE_CODE_SESSION_ID", "outer", 1);
  ::setenv("VEMI_TEST_KEPT", "kept", 1);
  ::setenv("VEMI_TEST_UNSET", "x", 1);
  auto sink = std::make_shared<RecordingSink>();
  ProcessSpec spec{"env",
                   {},
                   "/",
                   {EnvChange::set("VEMI_TEST_SET", "a b"), EnvChange::unset("VEMI_TEST_UNSET")},
                   std::nullopt};
  start(spec, sink);
  ASSERT_TRUE(sink->wait_exit().has_value());
  const std::string out = sink->out();
  EXPECT_NE(out.find("\nPATH=" + process::search_path::get() + "\n"), std::string::npos);
  EXPECT_NE(out.find("VEMI_TEST_KEPT=kept\n"), std::string::npos);
  EXPECT_NE(out.find("VEMI_TEST_SET=a b\n"), std::string::npos);
  EXPECT_EQ(out.find("VEMI_TEST_UNSET"), std::string::npos);
  EXPECT_EQ(out.find("CLAUDE_CODE_SESSION_ID"), std::string::npos);
  EXPECT_EQ(out.find("GIT_TERMINAL_PROMPT"), std::string::npos);  // no tool variables here
  for (const char* name : {"CLAUDE_CODE_SESSION_ID", "VEMI_TEST_KEPT", "VEMI_TEST_UNSET"}) {
    ::unsetenv(name);
  }
}

TEST(CapturedProcess, SessionVariableNames) {
  for (const char* name :
       {"CLAUDECODE", "CLAUDE_PID", "CLAUDE_EFFORT", "BASH_FUNC_claude%%", "CLAUDE_CODE_ENTRYPOINT",
        "CLAUDE_CODE_EXECPATH", "CLAUDE_CODE_SSE_PORT", "CLAUDE_CODE_CHILD_X",
        "CLAUDE_CODE_MESSAGING_Y", "CLAUDE_CODE_SESSION_Z", "VEMI_HOOK_URL", "VEM_IDE_HOOK_URL",
        "VEMI_MCP_PORT"}) {
    EXPECT_TRUE(process::is_inherited_session_var(name)) << name;
  }
  for (const char* name : {"CLAUDE", "CLAUDE_CODE", "CLAUDE_CODE_OTHER", "VEMI_LOG", "PATH"}) {
    EXPECT_FALSE(process::is_inherited_session_var(name)) << name;
  }
}

TEST(CapturedProcess, LeftoverProcessDoesNotKeepTheRunAlive) {
  auto sink = std::make_shared<RecordingSink>();
  start(shell("sleep 60 & echo $!"), sink);
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  const pid_t sleeper = std::stoi(sink->out());
  EXPECT_FALSE(test::process_gone(sleeper));
  ::kill(sleeper, SIGKILL);
}

TEST(CapturedProcess, StopsAndSignals) {
  struct Case {
    std::string script;
    SignalKind kind;
    std::chrono::milliseconds grace;
    ExitInfo expected;
  };
  const std::vector<Case> cases = {
      {"echo ready; exec sleep 60",
       SignalKind::Terminate,
       5000ms,
       {std::nullopt, SIGTERM, true, false}},
      {"echo ready; exec sleep 60",
       SignalKind::Interrupt,
       5000ms,
       {std::nullopt, SIGINT, true, false}},
      {"trap '' TERM; echo ready; while :; do sleep 0.05; done",
       SignalKind::Terminate,
       300ms,
       {std::nullopt, SIGKILL, true, true}},
      {"trap 'exit 0' TERM; echo ready; while :; do sleep 0.05; done",
       SignalKind::Terminate,
       5000ms,
       {0, std::nullopt, true, false}},
      {"echo ready; exec sleep 60", SignalKind::Kill, 0ms, {std::nullopt, SIGKILL, true, true}},
  };
  for (const Case& c : cases) {
    auto sink = std::make_shared<RecordingSink>();
    Spawned spawned = start(shell(c.script), sink);
    ASSERT_TRUE(sink->wait_stdout("ready\n"));
    EXPECT_FALSE(spawned.process.wait_exited(0ms));
    spawned.process.stop(c.kind, c.grace);
    auto exit = sink->wait_exit();
    ASSERT_TRUE(exit.has_value()) << c.script;
    EXPECT_EQ(*exit, c.expected) << c.script;
    EXPECT_TRUE(spawned.process.wait_exited(0ms));
    EXPECT_FALSE(spawned.process.signal(SignalKind::Kill));
  }
}

TEST(CapturedProcess, ThreadsCarryTheChildsProcessId) {
  auto sink = std::make_shared<RecordingSink>();
  Spawned spawned = start(shell("echo ready; exec sleep 60"), sink);
  ASSERT_TRUE(sink->wait_stdout("ready\n"));
  const std::string pid = std::to_string(spawned.process.pgid());
  EXPECT_TRUE(has_thread("run-read-" + pid));
  EXPECT_TRUE(has_thread("run-wait-" + pid));
  EXPECT_TRUE(has_thread("run-pump-" + pid));
  // The trap keeps the run alive long enough to look for the stop thread.
  spawned.process.stop(SignalKind::Interrupt, 60s);
  ASSERT_TRUE(sink->wait_exit().has_value());
  spawned = start(shell("trap '' INT; echo ready; while :; do sleep 0.05; done"),
                  sink = std::make_shared<RecordingSink>());
  ASSERT_TRUE(sink->wait_stdout("ready\n"));
  spawned.process.stop(SignalKind::Interrupt, 60s);
  EXPECT_TRUE(has_thread("run-stop-" + std::to_string(spawned.process.pgid())));
  spawned.process.signal(SignalKind::Kill);
  ASSERT_TRUE(sink->wait_exit().has_value());
}

TEST(CapturedProcess, DroppedHandleLeavesTheRunGoing) {
  TempTree dir;
  auto sink = std::make_shared<RecordingSink>();
  { Spawned spawned = start(shell("read line < /dev/null; sleep 0.2; echo done"), sink); }
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  EXPECT_EQ(sink->out(), "done\n");
}

// The owner of the runs' pumps ends every thread of its runs when it goes:
// a run still going is stopped, and a run whose output a process outside
// its group holds open no longer waits for that process.
TEST(CapturedProcess, PumpsOwnerEndsTheThreadsOfItsRuns) {
  auto left = std::make_shared<RecordingSink>();
  auto going = std::make_shared<RecordingSink>();
  std::string left_pid;
  std::string going_pid;
  {
    RunPumps pumps;
    auto leaving = spawn_with(shell("setsid sleep 600 & echo $!"), left, false, pumps);
    ASSERT_TRUE(leaving.has_value());
    left_pid = std::to_string(leaving->process.pgid());
    ASSERT_TRUE(left->wait_exit().has_value());
    // The exit is reported, but the readers wait for the pipe's end.
    EXPECT_TRUE(has_thread("run-read-" + left_pid));
    auto running = spawn_with(shell("echo ready; exec sleep 600"), going, false, pumps);
    ASSERT_TRUE(running.has_value());
    going_pid = std::to_string(running->process.pgid());
    ASSERT_TRUE(going->wait_stdout("ready\n"));
  }
  for (const std::string& pid : {left_pid, going_pid}) {
    for (const char* prefix : {"run-read-", "run-wait-", "run-pump-"}) {
      EXPECT_TRUE(test::thread_gone(prefix + pid)) << prefix << pid;
    }
  }
  const std::optional<ExitInfo> stopped = going->wait_exit();
  ASSERT_TRUE(stopped.has_value());
  EXPECT_EQ(*stopped, (ExitInfo{std::nullopt, SIGTERM, true, false}));
  const pid_t sleeper = std::stoi(left->out());
  EXPECT_FALSE(test::process_gone(sleeper));
  ::kill(sleeper, SIGKILL);
}

TEST(CapturedProcess, ProtocolModeKeepsStandardOutputForTheCaller) {
  auto sink = std::make_shared<RecordingSink>();
  auto spawned = spawn_protocol(shell("cat; echo err >&2"), sink);
  ASSERT_TRUE(spawned.has_value()) << spawned.error().to_string();
  auto& [process, pipes] = *spawned;
  const std::string message = "Content-Length: 2\r\n\r\n{}";
  ASSERT_EQ(::write(pipes.writer.get(), message.data(), message.size()),
            static_cast<ssize_t>(message.size()));
  pipes.writer.reset();
  std::string echoed;
  char buffer[256];
  ssize_t n = 0;
  while ((n = ::read(pipes.reader.get(), buffer, sizeof buffer)) > 0)
    echoed.append(buffer, n);
  EXPECT_EQ(echoed, message);
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  EXPECT_EQ(sink->out(), "");
  EXPECT_EQ(sink->err(), "err\n");
}

TEST(CapturedProcess, StoppedRunWhoseGroupLivesOnIsKilled) {
  auto sink = std::make_shared<RecordingSink>();
  Spawned spawned =
      // The sleeper reports itself only once it ignores the signals.
      start(shell("sh -c 'trap \"\" INT TERM; echo $$; echo ready; exec sleep 60' & wait"), sink);
  ASSERT_TRUE(sink->wait_stdout("ready\n"));
  const pid_t sleeper = std::stoi(sink->out());
  EXPECT_TRUE(group_has_others(spawned.process.pgid()));
  // A signal alone, without a stop thread: the wait thread follows the group.
  ASSERT_TRUE(spawned.process.signal(SignalKind::Terminate));
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_TRUE(exit->stopped);
  EXPECT_TRUE(exit->killed);
  EXPECT_EQ(exit->signal, SIGTERM);
  EXPECT_TRUE(test::eventually_gone(sleeper));
}

}  // namespace
}  // namespace vem::core::run::exec
