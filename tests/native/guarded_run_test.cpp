// Captured runs under the run guard of the built executable: the IDE side
// (spawn_with) and the guard together.

#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/run/exec/group.h"
#include "core/run/exec/spawn_with.h"
#include "core/run/recording_sink.h"
#include "core/support/temp_tree.h"
#include "vemi_test_paths.h"

namespace vem::core::run::exec {
namespace {

using namespace std::chrono_literals;
using test::RecordingSink;

ProcessSpec guarded_shell(const std::string& script) {
  return ProcessSpec{"sh", {"-c", script}, "/", {}, std::filesystem::path(VEMI_EXE)};
}

Spawned start(const ProcessSpec& spec, const std::shared_ptr<RecordingSink>& sink) {
  auto spawned = spawn_with(spec, sink, false);
  EXPECT_TRUE(spawned.has_value()) << spawned.error().to_string();
  return std::move(*spawned);
}

TEST(GuardedRun, ExitStatusAndOutputPassThrough) {
  auto sink = std::make_shared<RecordingSink>();
  start(guarded_shell("echo out; echo err >&2; exit 3"), sink);
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(*exit, (ExitInfo{3, std::nullopt, false, false}));
  EXPECT_EQ(sink->out(), "out\n");
  EXPECT_EQ(sink->err(), "err\n");
}

TEST(GuardedRun, StopReachesTheProgramThroughTheGroup) {
  auto sink = std::make_shared<RecordingSink>();
  Spawned spawned = start(guarded_shell("echo ready; exec sleep 60"), sink);
  ASSERT_TRUE(sink->wait_stdout("ready\n"));
  spawned.process.stop(SignalKind::Terminate, 5000ms);
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  // The guard ends by the program's signal, so the IDE sees signal 15.
  EXPECT_EQ(*exit, (ExitInfo{std::nullopt, SIGTERM, true, false}));
}

TEST(GuardedRun, GuardReportsAProgramThatCannotStart) {
  test::TempTree dir;
  const auto plain = dir.path() / "plain";
  std::ofstream(plain) << "#!/bin/sh\n";
  ::chmod(plain.c_str(), 0644);
  auto sink = std::make_shared<RecordingSink>();
  // A path with a folder part needs only to be a regular file here; the
  // guard finds out that it cannot run.
  start(ProcessSpec{"./plain", {}, dir.path(), {}, std::filesystem::path(VEMI_EXE)}, sink);
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 126);
  // The resolved path goes to the guard: the working folder joined with the program.
  EXPECT_EQ(sink->err(), "vemi: cannot start " + (dir.path() / "./plain").string() +
                             ": Permission denied (os error 13)\n");
}

TEST(GuardedRun, ProtocolModeEndsWhenTheWriterIsDropped) {
  auto sink = std::make_shared<RecordingSink>();
  auto spawned =
      spawn_protocol(ProcessSpec{"cat", {}, "/", {}, std::filesystem::path(VEMI_EXE)}, sink);
  ASSERT_TRUE(spawned.has_value()) << spawned.error().to_string();
  auto& [process, pipes] = *spawned;
  const std::string message = "{\"seq\":1}";
  ASSERT_EQ(::write(pipes.writer.get(), message.data(), message.size()),
            static_cast<ssize_t>(message.size()));
  std::string echoed(message.size(), '\0');
  ASSERT_EQ(::read(pipes.reader.get(), echoed.data(), echoed.size()),
            static_cast<ssize_t>(message.size()));
  EXPECT_EQ(echoed, message);
  pipes.writer.reset();
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_TRUE(exit->code == 0 || exit->code == 143) << exit->code.value_or(-1);
}

TEST(GuardedRun, DroppedHandleKeepsTheLifelineUntilTheEnd) {
  auto sink = std::make_shared<RecordingSink>();
  pid_t group = 0;
  {
    Spawned spawned = start(guarded_shell("echo ready; sleep 0.3; echo done"), sink);
    group = spawned.process.pgid();
  }
  auto exit = sink->wait_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  EXPECT_EQ(sink->out(), "ready\ndone\n");
  EXPECT_FALSE(group_has_others(group));
}

}  // namespace
}  // namespace vem::core::run::exec
