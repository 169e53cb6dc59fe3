#include <atomic>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "core/process/process_test_support.h"
#include "core/run/exec/spawn_with.h"
#include "core/run/project_close.h"
#include "core/run/run_output.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::run {
namespace {

using namespace std::chrono_literals;

class CountingInbox : public RunInbox {
 public:
  void wake() override { ++wakes; }
  void run_exited(ExecutionId id, exec::ExitInfo exit) override {
    std::lock_guard lock(mutex);
    exits.emplace_back(id, exit);
  }
  std::atomic<int> wakes{0};
  std::mutex mutex;
  std::vector<std::pair<ExecutionId, exec::ExitInfo>> exits;
};

TEST(RunSink, BurstOfOutputWakesTheWindowOnce) {
  auto inbox = std::make_shared<CountingInbox>();
  auto output = std::make_shared<RunOutput>();
  RunSink sink(inbox, output, 5);
  for (int i = 0; i < 100; ++i)
    sink.output(exec::Stream::Stdout, "line\n");
  EXPECT_EQ(inbox->wakes.load(), 1);
  // The view takes the output: the next chunk wakes again.
  EXPECT_TRUE(output->changed.exchange(false));
  sink.output(exec::Stream::Stderr, "more\n");
  EXPECT_EQ(inbox->wakes.load(), 2);
  {
    std::lock_guard lock(output->mutex);
    EXPECT_EQ(output->buffer.lines().size(), 101u);
  }
  output->changed.store(false);
  sink.exited(exec::ExitInfo{0, std::nullopt, false, false});
  EXPECT_TRUE(output->changed.load());
  ASSERT_EQ(inbox->exits.size(), 1u);
  EXPECT_EQ(inbox->exits[0].first, 5u);
}

TEST(RunSink, CapturedRunFeedsTheBufferBeforeItsExit) {
  auto inbox = std::make_shared<CountingInbox>();
  auto output = std::make_shared<RunOutput>();
  auto sink = std::make_shared<RunSink>(inbox, output, 9);
  auto spawned = exec::spawn_with(
      exec::ProcessSpec{
          "sh", {"-c", "printf 'a\\033[31mb\\n'; echo err >&2; exit 2"}, "/", {}, std::nullopt},
      sink, false);
  ASSERT_TRUE(spawned.has_value()) << spawned.error().to_string();
  for (int i = 0; i < 6000; ++i) {
    {
      std::lock_guard lock(inbox->mutex);
      if (!inbox->exits.empty()) break;
    }
    std::this_thread::sleep_for(10ms);
  }
  std::lock_guard lock(inbox->mutex);
  ASSERT_EQ(inbox->exits.size(), 1u);
  EXPECT_EQ(inbox->exits[0].second.code, 2);
  std::lock_guard output_lock(output->mutex);
  EXPECT_EQ(output->buffer.text().size(), 7u);  // "ab\n" and "err\n", in either order
  EXPECT_NE(output->buffer.text().find("ab\n"), std::string::npos);
  EXPECT_NE(output->buffer.text().find("err\n"), std::string::npos);
}

class NullSink : public exec::OutputSink {
 public:
  void output(exec::Stream, std::string_view) override {}
  void exited(exec::ExitInfo) override {}
};

TEST(ProjectClose, RunsThatIgnoreTheirEndAreKilled) {
  test::TempTree dir;
  test::LogCapture capture;
  std::vector<exec::CapturedProcess> processes;
  const std::vector<std::string> scripts = {
      "echo > ready1; exec sleep 60",
      "trap '' TERM; echo > ready2; while :; do sleep 0.05; done",
  };
  for (const std::string& script : scripts) {
    auto spawned =
        exec::spawn_with(exec::ProcessSpec{"sh", {"-c", script}, dir.path(), {}, std::nullopt},
                         std::make_shared<NullSink>(), false);
    ASSERT_TRUE(spawned.has_value());
    processes.push_back(spawned->process);
  }
  for (const char* ready : {"ready1", "ready2"}) {
    while (!std::filesystem::exists(dir.path() / ready))
      std::this_thread::sleep_for(10ms);
  }
  // The grace period is generous so that a loaded machine still ends the
  // first run by its signal; only the second one needs killing.
  end_captured_runs(processes, 3s);
  for (const auto& process : processes)
    EXPECT_TRUE(process.wait_exited(60s));
  EXPECT_TRUE(capture.contains({"run did not stop when its project closed; killing it",
                                "pid=" + std::to_string(processes[1].pgid())}));
  EXPECT_FALSE(capture.contains({"run did not stop when its project closed; killing it",
                                 "pid=" + std::to_string(processes[0].pgid())}));
}

}  // namespace
}  // namespace vem::core::run
