#include "workbench/app/shared.h"

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/support/temp_tree.h"
#include "core/support/thread_names.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::app {
namespace {

namespace cfg = core::config;

struct SharedFixture : ::testing::Test {
  test::TempTree tree;
  Shared shared = Shared::create(cfg::ConfigStore(tree.path() / "config"));
};

// A waker that locks the shared state, as a host's may: it must be called
// after the lock is released.
class LockingWaker final : public Waker {
 public:
  explicit LockingWaker(WeakShared shared) : shared_(std::move(shared)) {}
  void wake() override {
    if (auto shared = shared_.upgrade()) {
      (void)shared->has_controller();
      ++wakes;
    }
  }
  int wakes = 0;

 private:
  WeakShared shared_;
};

TEST_F(SharedFixture, WindowIdsCountFromOneAndAreNotReused) {
  const WindowId a = shared.add_window();
  const WindowId b = shared.add_window();
  EXPECT_EQ(a.value, 1u);
  EXPECT_EQ(b.value, 2u);
  shared.remove_window(b, std::nullopt);
  EXPECT_EQ(shared.add_window().value, 3u);
  EXPECT_EQ(debug_text(a), "WindowId(1)");
}

TEST_F(SharedFixture, NextWindowCyclesInRegistrationOrder) {
  const WindowId one = shared.add_window();
  EXPECT_EQ(shared.next_window(one), std::nullopt);
  const WindowId two = shared.add_window();
  const WindowId three = shared.add_window();
  EXPECT_EQ(shared.next_window(one), two);
  EXPECT_EQ(shared.next_window(two), three);
  EXPECT_EQ(shared.next_window(three), one);
  EXPECT_EQ(shared.next_window(WindowId{99}), std::nullopt);
}

TEST_F(SharedFixture, WindowOfComparesByComponents) {
  const WindowId empty = shared.add_window();
  const WindowId with = shared.add_window();
  shared.set_window_project(with, std::filesystem::path("/p/x"));
  EXPECT_EQ(shared.window_of("/p/x/"), with);
  EXPECT_EQ(shared.window_of("/p//x"), with);
  EXPECT_EQ(shared.window_of("/p/xy"), std::nullopt);
  (void)empty;
}

TEST_F(SharedFixture, QuitRequestSetsQuittingWithoutController) {
  shared.request(request::Quit{});
  EXPECT_TRUE(shared.quitting());
  const std::vector<AppRequest> requests = shared.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(debug_text(requests.front()), "Quit");
  EXPECT_EQ(debug_text(AppRequest{request::Close{WindowId{4}}}), "Close(WindowId(4))");
}

TEST_F(SharedFixture, RequestWakesTheControllerAfterReleasingTheLock) {
  auto controller = std::make_shared<LockingWaker>(shared.downgrade());
  shared.set_controller(controller);
  shared.request(request::NextWindow{WindowId{1}});
  EXPECT_EQ(controller->wakes, 1);
}

TEST_F(SharedFixture, ClosingOneOfTwoWindowsRewritesOpenProjects) {
  const WindowId a = shared.add_window();
  const WindowId b = shared.add_window();
  shared.set_window_project(a, std::filesystem::path("/a"));
  shared.set_window_project(b, std::filesystem::path("/b"));
  shared.set_window_project(a, std::nullopt);
  EXPECT_EQ(shared.state().open_projects, std::vector<std::string>{"/b"});
  EXPECT_EQ(shared.state().last_workspace, std::optional<std::string>("/b"));
  shared.set_window_project(a, std::filesystem::path("/a"));
  shared.remove_window(a, std::nullopt);
  EXPECT_EQ(shared.state().open_projects, std::vector<std::string>{"/b"});
  // The last window keeps the list as it was, for the next start.
  shared.remove_window(b, std::nullopt);
  EXPECT_EQ(shared.state().open_projects, std::vector<std::string>{"/b"});
  EXPECT_EQ(cfg::ConfigStore(tree.path() / "config").load_state().open_projects,
            std::vector<std::string>{"/b"});
}

TEST_F(SharedFixture, RemoveWindowStoresTheGeometryOfItsProject) {
  shared.change_state([](cfg::AppState& state) { state.touch_recent("/p"); });
  const WindowId a = shared.add_window();
  shared.set_window_project(a, std::filesystem::path("/p"));
  shared.remove_window(a, cfg::WindowGeometry{1, 2, 300, 400, false});
  EXPECT_EQ(shared.window_geometry("/p"), (cfg::WindowGeometry{1, 2, 300, 400, false}));
  EXPECT_EQ(shared.window_geometry("/q"), std::nullopt);
}

TEST_F(SharedFixture, SecondWakerReplacesTheFirst) {
  const WindowId a = shared.add_window();
  auto first = test::make_waker();
  auto second = test::make_waker();
  shared.set_window_waker(a, first);
  shared.set_window_waker(a, second);
  shared.wake_all();
  EXPECT_EQ(first->wakes(), 0u);
  EXPECT_EQ(second->wakes(), 1u);
}

TEST_F(SharedFixture, SettingsChangesRaiseTheRevisionAndWakeWindows) {
  const WindowId a = shared.add_window();
  auto waker = test::make_waker();
  auto controller = test::make_waker();
  shared.set_window_waker(a, waker);
  shared.set_controller(controller);
  auto [settings, revision] = shared.settings();
  EXPECT_EQ(revision, 0u);
  // Equal settings still count as a change.
  ASSERT_EQ(shared.set_settings(settings).value(), 1u);
  EXPECT_EQ(waker->wakes(), 1u);
  EXPECT_EQ(controller->wakes(), 0u);
  settings.external_agents.port = 41000;
  ASSERT_EQ(shared.set_settings(settings).value(), 2u);
  EXPECT_EQ(controller->wakes(), 1u);
  // Its own write is not taken in again as a change from outside.
  EXPECT_FALSE(shared.reload_settings_from_disk());
}

TEST_F(SharedFixture, InvalidSettingsFileIsNotTakenIn) {
  std::filesystem::create_directories(tree.path() / "config");
  tree.write("config/settings.json", "{ not json");
  EXPECT_FALSE(shared.reload_settings_from_disk());
  EXPECT_FALSE(shared.reload_settings_from_disk());
  EXPECT_EQ(shared.settings().second, 0u);
}

TEST_F(SharedFixture, KeymapOnDiskIsTakenInOnReload) {
  const std::uint64_t before = shared.reload_user_keymap();
  tree.write("config/keymap.json", R"({"file.save": "Ctrl+S"})");
  const std::uint64_t after = shared.reload_user_keymap();
  EXPECT_EQ(after, before + 1);
  EXPECT_EQ(shared.user_keymap().first.count("file.save"), 1u);
  EXPECT_EQ(shared.reload_user_keymap(), after);
}

TEST_F(SharedFixture, CommandHistoryRecordsClearsAndWrites) {
  shared.record_command("file.save", 10);
  shared.record_command("file.open", 11);
  shared.record_command("file.save", 12);
  EXPECT_EQ(shared.command_history(), (std::vector<std::string>{"file.save", "file.open"}));
  ASSERT_TRUE(shared.save_command_history());
  shared.clear_command_history();
  EXPECT_FALSE(shared.has_command_history());
  ASSERT_TRUE(shared.save_command_history());
  const cfg::CommandHistory written =
      cfg::ConfigStore(tree.path() / "config").load_command_history();
  EXPECT_TRUE(written.entries.empty());
  EXPECT_EQ(written.version, 1u);
}

class ReadyUpdater final : public Updater {
 public:
  void set_auto_check(bool) override {}
  std::optional<PreparedUpdate> prepared() override { return PreparedUpdate{"2.0"}; }
  std::optional<UpdateAnnouncement> take_announcement() override { return std::nullopt; }
  void check_now() override {}
};

TEST_F(SharedFixture, UpdateRestartAndItsCancellation) {
  EXPECT_EQ(shared.request_update_restart(),
            std::optional<std::string>("This build cannot update itself."));
  shared.set_updater(std::make_shared<ReadyUpdater>());
  EXPECT_EQ(shared.request_update_restart(), std::nullopt);
  EXPECT_TRUE(shared.quitting());
  shared.cancel_quit();
  EXPECT_FALSE(shared.quitting());
  EXPECT_EQ(shared.take_update_notice(),
            std::optional<std::string>(std::string(kRestartCancelled)));
  EXPECT_EQ(shared.take_update_notice(), std::nullopt);
}

TEST_F(SharedFixture, AgentsAreListedByWindowAndCommandsTakenPerWindow) {
  for (std::uint64_t id : {7, 2, 5}) {
    AgentSummary summary;
    summary.window = WindowId{id};
    summary.name = std::to_string(id);
    shared.set_agents(WindowId{id}, {summary});
  }
  std::vector<std::string> names;
  for (const AgentSummary& summary : shared.agents())
    names.push_back(summary.name);
  EXPECT_EQ(names, (std::vector<std::string>{"2", "5", "7"}));
  shared.set_agents(WindowId{5}, {});
  EXPECT_EQ(shared.agents().size(), 2u);

  shared.ask_agent(WindowId{1}, agent_command::ShowTerminal{1});
  shared.ask_agent(WindowId{2}, agent_command::ShowTerminal{2});
  shared.ask_agent(WindowId{1}, agent_command::Follow{3, true});
  const std::vector<AgentCommand> first = shared.take_agent_asks(WindowId{1});
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(std::get<agent_command::Follow>(first[1]).terminal, 3u);
  EXPECT_EQ(shared.take_agent_asks(WindowId{2}).size(), 1u);
}

TEST_F(SharedFixture, ClaimsBelongToOneWindow) {
  EXPECT_TRUE(shared.claim_task("t1", WindowId{1}));
  EXPECT_FALSE(shared.claim_task("t1", WindowId{2}));
  EXPECT_TRUE(shared.claim_task("t1", WindowId{1}));
  EXPECT_EQ(shared.claimed_tasks().size(), 1u);
  EXPECT_EQ(shared.task_window("t1"), WindowId{1});
}

TEST_F(SharedFixture, WeakHandleDoesNotKeepTheStateAlive) {
  WeakShared weak = shared.downgrade();
  EXPECT_TRUE(weak.upgrade().has_value());
  shared = Shared::create(cfg::ConfigStore(tree.path() / "other"));
  EXPECT_FALSE(weak.upgrade().has_value());
}

// The number in ".state.json.<pid>.<n>.tmp".
std::uint64_t counter_of(const std::filesystem::path& tmp) {
  const std::string name = tmp.filename().string();
  const std::size_t end = name.rfind(".tmp");
  const std::size_t start = name.rfind('.', end - 1) + 1;
  return std::stoull(name.substr(start, end - start));
}

bool blocked_in_open(pid_t tid) {
  std::ifstream in(fmt::format("/proc/self/task/{}/syscall", tid));
  long number = -1;
  in >> number;
  return number == SYS_openat || number == SYS_open;
}

// A state.json write that cannot finish (its temporary file is a FIFO nobody
// reads) must not keep other windows from the shared state.
TEST_F(SharedFixture, StateFileIsWrittenAfterTheLockIsReleased) {
  const WindowId window = shared.add_window();
  const cfg::ConfigStore config(tree.path() / "config");
  std::filesystem::create_directories(config.dir());
  const std::filesystem::path probe = config.tmp_path("state.json");
  const std::filesystem::path next =
      config.dir() / fmt::format(".state.json.{}.{}.tmp", ::getpid(), counter_of(probe) + 1);
  ASSERT_EQ(::mkfifo(next.c_str(), 0600), 0);

  std::promise<pid_t> writer_tid;
  std::thread writer([&] {
    writer_tid.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
    shared.set_window_project(window, std::filesystem::path("/slow"));
  });
  const pid_t tid = writer_tid.get_future().get();
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!blocked_in_open(tid) && std::chrono::steady_clock::now() < bound)
    std::this_thread::yield();
  ASSERT_TRUE(blocked_in_open(tid));

  auto reader = std::async(std::launch::async, [&] { return shared.windows().size(); });
  const bool answered = reader.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Let the writer go whatever happened.
  const int fd = ::open(next.c_str(), O_RDONLY);
  char buffer[4096];
  while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
  }
  if (fd >= 0) ::close(fd);
  writer.join();
  EXPECT_TRUE(answered);
  EXPECT_EQ(reader.get(), 1u);
}

// The state's own threads end with it: a wait for a runner that lives on is
// stopped, and the task-update thread, idle between updates, is joined.
TEST_F(SharedFixture, EndingTheStateEndsItsThreads) {
  tree.mkdir("config/agent-runners");
  const std::filesystem::path lock = tree.write("config/agent-runners/7.lock", "");
  const int runner = ::open(lock.c_str(), O_RDWR);
  ASSERT_GE(runner, 0);
  ASSERT_EQ(::flock(runner, LOCK_EX), 0);
  shared.watch_runner_locks({lock});
  ASSERT_TRUE(test::thread_appears("vemi-runner-end"));
  std::promise<void> updated;
  shared.run_task_update([&] { updated.set_value(); });
  updated.get_future().wait();
  ASSERT_TRUE(test::thread_appears("vem-tasks"));

  shared = Shared::create(cfg::ConfigStore(tree.path() / "other"));
  EXPECT_TRUE(test::thread_gone("vemi-runner-end"));
  EXPECT_TRUE(test::thread_gone("vem-tasks"));
  EXPECT_TRUE(std::filesystem::exists(lock));
  ::close(runner);
}

// An update may hold the last handle of the state, which then goes on the
// update thread itself: the state still ends, and so does that thread.
TEST_F(SharedFixture, TheLastHandleMayGoWithAnUpdate) {
  WeakShared weak = shared.downgrade();
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  shared.run_task_update([held = shared, open] { open.wait(); });
  ASSERT_TRUE(test::thread_appears("vem-tasks"));
  shared = Shared::create(cfg::ConfigStore(tree.path() / "other"));
  EXPECT_TRUE(weak.upgrade().has_value());
  gate.set_value();
  EXPECT_TRUE(test::thread_gone("vem-tasks"));
  EXPECT_FALSE(weak.upgrade().has_value());
}

}  // namespace
}  // namespace vem::workbench::app
