#include "workbench/session/workbench.h"

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/config/recent_files.h"
#include "core/config/run_history.h"
#include "core/project/project.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"
#include "core/workspace/canonical_path.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;
namespace pj = core::project;
using std::chrono::milliseconds;

class FakeDocuments final : public documents::Documents {
 public:
  bool has_unsaved() const override { return unsaved; }
  void clear() override {
    unsaved = false;
    ++cleared;
  }
  bool unsaved = false;
  int cleared = 0;
};

class FakeAgents final : public AgentSessions {
 public:
  bool running() const override { return run; }
  bool run = false;
};

// Tabs that a test opens and moves the cursor in.
class FakeViews final : public ViewParts {
 public:
  void snapshot(pj::ProjectState& state) const override { state.tabs = tabs; }
  std::vector<pj::TabState> tabs;
};

// A window's options without real file watching: the project's own writes
// (its state, the folder ".vemi") would schedule git refreshes at moments the
// test does not choose.
using test::unwatched;

struct WorkbenchFixture : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::shared_ptr<test::FakeWaker> waker = test::make_waker();
  std::shared_ptr<FakeDocuments> documents = std::make_shared<FakeDocuments>();
  std::shared_ptr<FakeAgents> agents = std::make_shared<FakeAgents>();
  std::shared_ptr<FakeViews> views = std::make_shared<FakeViews>();
  Instant now = Clock::now();

  std::unique_ptr<Workbench> make(WorkbenchOptions options = unwatched()) {
    options.parts.documents = documents;
    options.parts.agents = agents;
    options.parts.views = views;
    return Workbench::in_app(shared, waker, std::move(options));
  }

  std::filesystem::path state_file() const { return project / ".vemi" / "workspace.json"; }
};

// Waits for the io worker: a job queued after the others has run.
void drain_io(Workbench& window) {
  std::promise<void> done;
  auto future = done.get_future();
  window.io_worker().run([&] { done.set_value(); });
  future.wait();
}

TEST_F(WorkbenchFixture, IdleTickAsksForNoDelayAndStartsNoRuntime) {
  auto window = make();
  EXPECT_EQ(window->process(now), std::nullopt);
  EXPECT_FALSE(window->has_runtime());
  EXPECT_EQ(window->window_id().value, 1u);
}

TEST_F(WorkbenchFixture, ProjectStateIsWrittenASecondAfterAChangeOnly) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  EXPECT_EQ(window->process(now), std::nullopt);
  drain_io(*window);
  EXPECT_FALSE(std::filesystem::exists(state_file()));

  // A cursor move alone writes nothing.
  views->tabs = {pj::TabState{"a.txt", 0, 0, 0}};
  window->process(now);
  now += std::chrono::seconds(2);
  window->process(now);
  drain_io(*window);
  ASSERT_TRUE(std::filesystem::exists(state_file()));
  const auto first_write = std::filesystem::last_write_time(state_file());
  views->tabs.front().line = 40;
  now += std::chrono::seconds(2);
  EXPECT_EQ(window->process(now), std::nullopt);
  drain_io(*window);
  EXPECT_EQ(std::filesystem::last_write_time(state_file()), first_write);
  EXPECT_EQ(pj::Project(project).load_state().tabs.front().line, 0u);

  // Opening another file is written one second later, not before.
  views->tabs.push_back(pj::TabState{"b.txt", 0, 0, 0});
  const std::optional<Delay> wait = window->process(now);
  ASSERT_TRUE(wait.has_value());
  EXPECT_EQ(*wait, std::chrono::seconds(1));
  window->process(now + milliseconds(999));
  drain_io(*window);
  EXPECT_EQ(pj::Project(project).load_state().tabs.size(), 1u);
  window->process(now + std::chrono::seconds(1));
  drain_io(*window);
  const pj::ProjectState written = pj::Project(project).load_state();
  ASSERT_EQ(written.tabs.size(), 2u);
  EXPECT_EQ(written.tabs.front().line, 40u);
}

TEST_F(WorkbenchFixture, LayoutChangeIsSavedAsTheDefault400MsLater) {
  auto window = make();
  cfg::LayoutState layout = window->layout();
  layout.sidebar_visible = !layout.sidebar_visible;
  window->set_layout(layout, now);
  EXPECT_EQ(window->process(now), std::optional<Delay>(milliseconds(400)));
  window->process(now + milliseconds(400));
  EXPECT_EQ(shared.state().layout, layout);
  EXPECT_EQ(cfg::ConfigStore(tree.path() / "config").load_state().layout, layout);
}

TEST_F(WorkbenchFixture, ChangesUnderTheProjectFolderTriggerNoRefresh) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  const std::filesystem::path root = window->workspace()->root();
  window->handle(Message{MessageKind::FilesChanged, 0, ChangeBatch{root, {".vemi/workspace.json"}}},
                 now + std::chrono::seconds(5));
  EXPECT_EQ(window->git_refresh_due(), now);
  window->handle(Message{MessageKind::FilesChanged, 0, ChangeBatch{root, {"src/a.rs"}}}, now);
  EXPECT_EQ(window->git_refresh_due(), now + milliseconds(400));
  // A batch of another root is not this project's.
  window->handle(Message{MessageKind::FilesChanged, 0, ChangeBatch{"/elsewhere", {"x"}, true}},
                 now + std::chrono::seconds(9));
  EXPECT_EQ(window->git_refresh_due(), now + milliseconds(400));
}

// Documents with paths, recording which ones are compared with the disk.
class CheckedDocuments final : public documents::Documents {
 public:
  std::vector<std::string> open_paths() const override { return paths; }
  void check_disk(const std::string& path) override { checked.push_back(path); }
  std::vector<std::string> paths;
  std::vector<std::string> checked;
};

// Records the hooks called, in order, with the paths and rescan flag each saw.
class RecordingFollowers final : public ChangeFollowers {
 public:
  void explorer_changes(const ChangeBatch& batch, const std::vector<std::string>& exclude,
                        Instant) override {
    note("explorer", batch.paths, batch.rescan);
    excludes = exclude;
  }
  void follow_command_changes(const std::vector<std::string>& paths, Instant) override {
    note("follow", paths, false);
  }
  void run_watch(const std::vector<std::string>& paths, bool rescan, Instant) override {
    note("run", paths, rescan);
  }
  void language_watched_files(const std::vector<std::string>& paths) override {
    note("language", paths, false);
  }
  void catalog_changes(std::vector<std::string> paths, bool rescan) override {
    note("catalog", paths, rescan);
  }
  void note(const std::string& hook, const std::vector<std::string>& paths, bool rescan) {
    std::string line = hook + ":";
    for (const std::string& path : paths)
      line += " " + path;
    if (rescan) line += " (rescan)";
    calls.push_back(line);
  }
  std::vector<std::string> calls;
  std::vector<std::string> excludes;
};

TEST_F(WorkbenchFixture, AcceptedBatchesReachEveryFollowerAndTheAffectedDocuments) {
  auto disk = std::make_shared<CheckedDocuments>();
  disk->paths = {"src/a.rs", "src/deep/b.rs", "srcx/c.rs", "README.md", "build/out.txt"};
  auto followers = std::make_shared<RecordingFollowers>();
  WorkbenchOptions options = unwatched();
  options.parts.followers = followers;
  options.parts.documents = disk;
  auto window = Workbench::in_app(shared, waker, std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));
  const std::filesystem::path root = window->workspace()->root();
  // A running operation on "build" keeps its documents out of the checks.
  window->begin_op(OpKind::Move, "Moving", {"build"}, now);

  struct Case {
    ChangeBatch batch;
    std::vector<std::string> calls;    // empty: the batch is ignored
    std::vector<std::string> checked;  // documents compared with the disk
  };
  const std::vector<Case> cases = {
      {ChangeBatch{root, {"src", "build/out.txt"}},
       {"explorer: src build/out.txt", "follow: src build/out.txt", "run: src build/out.txt",
        "language: src build/out.txt", "catalog: src build/out.txt"},
       {"src/a.rs", "src/deep/b.rs"}},
      {ChangeBatch{root, {}, true},
       {"explorer: (rescan)", "follow:", "run: (rescan)", "language:", "catalog: (rescan)"},
       {"src/a.rs", "src/deep/b.rs", "srcx/c.rs", "README.md"}},
      // The program's own state alone is no change; with the git flag it is.
      {ChangeBatch{root, {".vemi/workspace.json", ".vemi/run.json"}}, {}, {}},
      {ChangeBatch{root, {".vemi/workspace.json"}, false, true},
       {"explorer: .vemi/workspace.json", "follow: .vemi/workspace.json",
        "run: .vemi/workspace.json", "language: .vemi/workspace.json",
        "catalog: .vemi/workspace.json"},
       {}},
      {ChangeBatch{root, {}}, {}, {}},
      // Another root's batch is not this project's.
      {ChangeBatch{tree.path() / "elsewhere", {"README.md"}}, {}, {}},
  };
  for (const Case& c : cases) {
    followers->calls.clear();
    disk->checked.clear();
    window->handle(Message{MessageKind::FilesChanged, 0, c.batch}, now);
    EXPECT_EQ(followers->calls, c.calls) << c.batch.paths.size();
    EXPECT_EQ(disk->checked, c.checked) << c.batch.paths.size();
  }
  EXPECT_EQ(followers->excludes, window->settings().explorer_exclude);
}

TEST_F(WorkbenchFixture, MessagesOfAnEarlierProjectAreDropped) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  const std::uint64_t old_epoch = window->epoch();
  window->close_workspace_now(now);
  EXPECT_EQ(window->epoch(), old_epoch + 1);
  window->handle(Message{MessageKind::Trashed, old_epoch, TrashAnswer{"a", "denied", {}}}, now);
  EXPECT_TRUE(window->notifications().toasts().empty());
  window->handle(Message{MessageKind::Trashed, window->epoch(), TrashAnswer{"a", "denied", {}}},
                 now);
  ASSERT_EQ(window->notifications().toasts().size(), 1u);
  EXPECT_EQ(window->notifications().toasts().front().message,
            "Could not move a to the trash: denied");
  // Closing again changes the epoch no more.
  window->close_workspace_now(now);
  EXPECT_EQ(window->epoch(), old_epoch + 1);
}

TEST_F(WorkbenchFixture, KindsWithoutAHandlerAreDroppedQuietly) {
  auto window = make();
  window->handle(Message::seam(MessageKind::TerminalOutput), now);
  window->handle(Message::seam(MessageKind::VitestReportRead), now);
  EXPECT_EQ(window->dropped_seam_messages(), 2u);
}

TEST_F(WorkbenchFixture, ClosingTheProjectCancelsTheRunningFileOperation) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  window->begin_op(OpKind::Copy, "Copying", {}, now);
  core::process::Cancel token = window->file_ops().running->cancel;
  window->close_workspace_now(now);
  EXPECT_TRUE(token.is_cancelled());
  EXPECT_FALSE(window->file_ops().running.has_value());
  EXPECT_EQ(window->begin_op(OpKind::Rename, "Renaming", {"a"}, now), 1u);
}

TEST_F(WorkbenchFixture, FileOperationLockRule) {
  auto window = make();
  window->begin_op(OpKind::Rename, "Renaming", {"src"}, now);
  EXPECT_TRUE(window->file_op_locked("src"));
  EXPECT_TRUE(window->file_op_locked("src/a.rs"));
  EXPECT_FALSE(window->file_op_locked("src2/a.rs"));
  window->end_op();
  EXPECT_FALSE(window->file_op_locked("src"));
  EXPECT_EQ(window->end_op(), std::nullopt);
  EXPECT_TRUE(is_locked({""}, "anything"));
  EXPECT_FALSE(is_locked({}, "anything"));
}

forms::CloneForm busy_clone() {
  forms::CloneForm form;
  form.busy = true;
  return form;
}
forms::NewProject busy_project() {
  forms::NewProject form;
  form.busy = true;
  return form;
}
forms::NewProject named_project(std::string name) {
  forms::NewProject form;
  form.name = std::move(name);
  return form;
}

TEST_F(WorkbenchFixture, AFinishedCloneClosesOnlyTheCloneForm) {
  auto window = make();
  const forms::FormTicket earlier = window->form().open(forms::CloneForm{});
  window->form().open(forms::CommitForm{});
  window->handle(
      Message{MessageKind::CloneFinished, 0, CloneOutcome{std::nullopt, std::nullopt, earlier}},
      now);
  EXPECT_EQ(window->form().kind(), forms::FormKind::Commit);
  const forms::FormTicket clone = window->form().open(forms::CloneForm{});
  window->handle(
      Message{MessageKind::CloneFinished, 0, CloneOutcome{std::nullopt, std::nullopt, clone}}, now);
  EXPECT_FALSE(window->form().is_open());
  window->form().open(forms::NewProject{});
  window->handle(Message{MessageKind::CloneFinished, 0, CloneOutcome{project, std::nullopt, clone}},
                 now);
  EXPECT_EQ(window->form().kind(), forms::FormKind::NewProject);
  EXPECT_NE(window->workspace(), nullptr);
}

// A clone form opened again after a clone was started is not the form that
// clone reports to: its failure is not written there.
TEST_F(WorkbenchFixture, ACloneResultTouchesOnlyTheFormItWasStartedFrom) {
  auto window = make();
  const forms::FormTicket first = window->form().open(busy_clone());
  window->handle(Message{MessageKind::CloneFinished, 0,
                         CloneOutcome{std::nullopt, std::string("no route"), first}},
                 now);
  ASSERT_NE(window->form().get<forms::CloneForm>(), nullptr);
  EXPECT_EQ(window->form().get<forms::CloneForm>()->error, "no route");
  EXPECT_FALSE(window->form().get<forms::CloneForm>()->busy);

  window->form().open(forms::CloneForm{});
  window->handle(Message{MessageKind::CloneFinished, 0,
                         CloneOutcome{std::nullopt, std::string("late"), first}},
                 now);
  EXPECT_EQ(window->form().get<forms::CloneForm>()->error, std::nullopt);
  window->handle(
      Message{MessageKind::CloneFinished, 0, CloneOutcome{std::nullopt, std::nullopt, first}}, now);
  EXPECT_TRUE(window->form().is_open());
}

TEST_F(WorkbenchFixture, SwitchingProjectsAsksEveryQuestionBeforeDroppingDocuments) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  const std::filesystem::path other = tree.mkdir("other");
  const int cleared_by_open = documents->cleared;
  documents->unsaved = true;
  agents->run = true;
  EXPECT_FALSE(window->open_workspace(other, now));
  ASSERT_TRUE(window->question().has_value());
  // Discard: the agents question comes next, and nothing is dropped yet.
  window->continue_with(window->question()->second, now);
  ASSERT_TRUE(window->question().has_value());
  EXPECT_EQ(documents->cleared, cleared_by_open);
  EXPECT_TRUE(documents->unsaved);
  window->cancel_question();
  EXPECT_EQ(documents->cleared, cleared_by_open);
  EXPECT_EQ(window->open_project_record()->root, window->workspace()->root());
  EXPECT_NE(window->workspace()->root().filename(), "other");

  // Confirming both opens the other folder with the documents dropped.
  EXPECT_FALSE(window->open_workspace(other, now));
  window->continue_with(window->question()->second, now);
  window->continue_with(window->question()->second, now);
  EXPECT_FALSE(window->question().has_value());
  EXPECT_EQ(window->workspace()->root().filename(), "other");
  EXPECT_FALSE(documents->unsaved);
}

TEST_F(WorkbenchFixture, AFailedRuntimeStartReachesTheCaller) {
  int starts = 0;
  WorkbenchOptions options = unwatched();
  options.starter = [&starts](std::string name, std::function<void()> work) -> core::Status {
    if (name == "vem-async" && starts++ == 0) {
      return core::fail(core::CoreError::io_message("no threads today"));
    }
    return default_thread_starter()(std::move(name), std::move(work));
  };
  auto window = make(std::move(options));
  test::LogCapture capture;
  EXPECT_FALSE(window->spawn_async([] {}).has_value());
  EXPECT_TRUE(capture.contains({"cannot start the async runtime"}));
  std::promise<void> ran;
  ASSERT_TRUE(window->spawn_async([&] { ran.set_value(); }).has_value());
  ran.get_future().wait();
  EXPECT_TRUE(window->has_runtime());
}

TEST_F(WorkbenchFixture, OnlyHttpsAddressesReachTheBrowser) {
  auto window = make();
  test::FakePlatform platform;
  for (const char* url : {"http://example.com", "HTTPS://example.com", "https://a b",
                          "https://a\tb", "https://a\nb", "https://a\u00a0b"}) {
    window->open_external_url(url, platform, now);
  }
  EXPECT_TRUE(platform.opened_urls.empty());
  EXPECT_EQ(window->notifications().toasts().back().message,
            "Cannot open browser: only https URLs can be opened");
  window->open_external_url("https://example.com/x", platform, now);
  EXPECT_EQ(platform.opened_urls, std::vector<std::string>{"https://example.com/x"});
}

TEST_F(WorkbenchFixture, TrashRequestsGoToThePlatformInOrder) {
  auto window = make();
  test::FakePlatform platform;
  window->queue_trash("a.txt", std::nullopt);
  window->run_platform_requests(platform);
  window->process(now);
  ASSERT_EQ(window->notifications().toasts().size(), 1u);
  EXPECT_EQ(window->notifications().toasts().front().message,
            "Could not move a.txt to the trash: no project is open");

  ASSERT_TRUE(window->open_workspace(project, now));
  window->queue_trash("a.txt", std::nullopt);
  window->queue_trash("b.txt", std::nullopt);
  window->run_platform_requests(platform);
  ASSERT_EQ(platform.trashed.size(), 2u);
  EXPECT_EQ(platform.trashed[0].filename(), "a.txt");
  EXPECT_EQ(platform.trashed[1].filename(), "b.txt");
  std::move(platform.trash_replies[1]).send(std::string("busy"));
  window->process(now);
  EXPECT_EQ(window->notifications().toasts().back().message,
            "Could not move b.txt to the trash: busy");
}

TEST_F(WorkbenchFixture, ProjectSaveFailureIsShownOncePerProject) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  for (int i = 0; i < 2; ++i) {
    window->handle(Message{MessageKind::ProjectSaveFailed, 0, SaveFailure{"disk full"}}, now);
  }
  ASSERT_EQ(window->notifications().toasts().size(), 1u);
  EXPECT_EQ(window->notifications().toasts().front().message,
            "Cannot save the open tabs and layout of this project: disk full");
}

TEST_F(WorkbenchFixture, QuitWithRunningAgentsAsksAndCancellingKeepsTheWindow) {
  auto window = make();
  agents->run = true;
  shared.request(app::request::Quit{});
  window->request_quit();
  ASSERT_TRUE(window->question().has_value());
  window->cancel_question();
  EXPECT_FALSE(shared.quitting());
  EXPECT_FALSE(window->close_confirmed());
  window->request_quit();
  window->continue_with(window->question()->second, now);
  EXPECT_TRUE(window->close_confirmed());
}

TEST_F(WorkbenchFixture, UpdateNoticeIsShownByOneWindow) {
  auto first = make();
  auto second = make();
  shared.set_update_notice("The update could not be installed.");
  first->process(now);
  second->process(now);
  ASSERT_EQ(first->notifications().toasts().size(), 1u);
  EXPECT_EQ(first->notifications().toasts().front().level, notify::kWarning);
  EXPECT_TRUE(second->notifications().toasts().empty());
}

TEST_F(WorkbenchFixture, ClosingTheProjectClosesTheWindowOnlyWhenOthersRemain) {
  shared.set_controller(test::make_waker());
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  EXPECT_TRUE(window->close_workspace(now));
  window->close_window_if_others();
  EXPECT_TRUE(shared.take_requests().empty());
  auto other = make();
  window->close_window_if_others();
  const std::vector<app::AppRequest> requests = shared.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(app::debug_text(requests.front()), "Close(WindowId(1))");
}

// A language server that ignores SIGTERM and leads its own process group.
class StubbornServer final : public StoppingServer {
 public:
  StubbornServer() {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::signal(SIGTERM, SIG_IGN);
      ::execlp("sh", "sh", "-c", "trap '' TERM; sleep 30 & sleep 30; wait", nullptr);
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
  }
  bool exited() const override { return false; }
  void mark_killed() override { killed = true; }
  std::optional<std::int32_t> pid() const override { return pid_; }
  std::optional<std::uint64_t> start_time() const override { return std::nullopt; }
  std::uint64_t id() const override { return 1; }
  pid_t pid_ = -1;
  bool killed = false;
};

class OneServer final : public Languages {
 public:
  std::vector<std::shared_ptr<StoppingServer>> stop_all() override {
    return std::exchange(servers, {});
  }
  std::vector<std::shared_ptr<StoppingServer>> servers;
};

// Processes of the group that are still alive (zombies do not count).
int live_in_group(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    if (!std::getline(stat, text)) continue;
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    long ppid = 0;
    long pgrp = 0;
    rest >> state >> ppid >> pgrp;
    if (pgrp == group && state != 'Z') ++live;
  }
  return live;
}

TEST_F(WorkbenchFixture, ShutdownKillsServersThatOutliveTheirStopWithTheirGroup) {
  auto languages = std::make_shared<OneServer>();
  WorkbenchOptions options = unwatched();
  options.parts.languages = languages;
  auto window = make(std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));
  auto server = std::make_shared<StubbornServer>();
  languages->servers.push_back(server);
  test::LogCapture capture;
  // A worker's message that arrives during the wait is still applied.
  window->inbox().send(Message{MessageKind::ProjectSaveFailed, 0, SaveFailure{"late"}});
  window->inbox().send(Message::seam(MessageKind::LanguageServerEvent, window->epoch()));
  window->shutdown(now);
  int status = 0;
  ASSERT_EQ(::waitpid(server->pid_, &status, 0), server->pid_);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_TRUE(server->killed);
  EXPECT_EQ(live_in_group(server->pid_), 0);
  EXPECT_TRUE(capture.contains({"language servers killed at exit", "forced=1"}));
  EXPECT_EQ(window->dropped_seam_messages(), 0u);
  EXPECT_EQ(window->notifications().toasts().size(), 1u);
  EXPECT_TRUE(shared.windows().empty());
  EXPECT_EQ(window->workspace(), nullptr);
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

class FakeWatching final : public Watching {
 public:
  core::Result<std::unique_ptr<SeamPayload>> start(
      const std::string& workspace_id, const std::filesystem::path& root,
      std::function<void(ChangeBatch)> on_batch) override {
    (void)workspace_id;
    std::lock_guard lock(mutex);
    roots.push_back(root);
    batches = std::move(on_batch);
    if (fail) return core::fail(core::CoreError::io_message("too many watches"));
    return std::make_unique<SeamPayload>();
  }
  void settled() override { ++settles; }
  std::mutex mutex;
  std::vector<std::filesystem::path> roots;
  std::function<void(ChangeBatch)> batches;
  bool fail = false;
  int settles = 0;
};

// Ticks until the condition holds, with a generous bound.
template <typename F>
bool tick_until(Workbench& window, Instant now, F condition) {
  const auto bound = Clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (Clock::now() > bound) return false;
    window.process(now);
    std::this_thread::yield();
  }
  return true;
}

TEST_F(WorkbenchFixture, OpeningAProjectSweepsTemporaryFilesOfSavesCutShort) {
  const std::filesystem::path folder = tree.mkdir("project/.vemi");
  const std::filesystem::path left = folder / ".workspace.json.vemi-0123abcd.tmp";
  const std::filesystem::path foreign = folder / "notes.tmp";
  for (const auto& file : {left, foreign}) {
    std::ofstream(file) << "partial";
    const timespec old{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {old, old};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  drain_io(*window);
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(WorkbenchFixture, OpeningAProjectStartsItsWatcherOnAThreadOfItsOwn) {
  auto watching = std::make_shared<FakeWatching>();
  WorkbenchOptions options = unwatched();
  options.parts.watching = watching;
  auto window = make(std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));
  ASSERT_TRUE(tick_until(*window, now, [&] { return window->watching(); }));
  EXPECT_EQ(watching->settles, 1);
  // A batch from the watcher's thread reaches the window as a message.
  watching->batches(ChangeBatch{{}, {"src/main.rs"}, false, true});
  ASSERT_TRUE(tick_until(*window, now,
                         [&] { return window->git_refresh_due() == now + milliseconds(150); }));
  window->close_workspace_now(now);
  EXPECT_FALSE(window->watching());
}

TEST_F(WorkbenchFixture, AWatcherThatCannotStartIsReported) {
  auto watching = std::make_shared<FakeWatching>();
  watching->fail = true;
  WorkbenchOptions options = unwatched();
  options.parts.watching = watching;
  auto window = make(std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));
  ASSERT_TRUE(tick_until(*window, now, [&] { return !window->notifications().toasts().empty(); }));
  EXPECT_EQ(window->notifications().toasts().front().message,
            "File watching is unavailable; external changes will not be detected. I/O error: too "
            "many watches");
  EXPECT_EQ(watching->settles, 1);
}

class PastingDocuments final : public documents::Documents {
 public:
  void paste_text(const PasteTarget& target, const std::optional<std::string>& text) override {
    pasted.emplace_back(target, text);
  }
  std::vector<std::pair<PasteTarget, std::optional<std::string>>> pasted;
};

TEST_F(WorkbenchFixture, ASecondMiddleClickReplacesTheWaitingPasteTarget) {
  auto pasting = std::make_shared<PastingDocuments>();
  WorkbenchOptions options = unwatched();
  options.parts.documents = pasting;
  auto window = Workbench::in_app(shared, waker, std::move(options));
  test::FakePlatform platform;
  window->request_primary_paste(PasteTarget{std::nullopt, std::nullopt});
  window->run_platform_requests(platform);
  window->request_primary_paste(PasteTarget{7, std::nullopt});
  window->run_platform_requests(platform);
  ASSERT_EQ(platform.primary_replies.size(), 2u);
  std::move(platform.primary_replies[0]).send(std::string("first"));
  window->process(now);
  ASSERT_EQ(pasting->pasted.size(), 1u);
  EXPECT_EQ(pasting->pasted[0].first, (PasteTarget{7, std::nullopt}));
  EXPECT_EQ(pasting->pasted[0].second, std::optional<std::string>("first"));
  window->set_primary_text("selected");
  window->run_platform_requests(platform);
  EXPECT_EQ(platform.primary, std::optional<std::string>("selected"));
}

class TwoAgents final : public AgentSessions {
 public:
  std::vector<app::AgentSummary> summaries() const override { return list; }
  void apply(const app::AgentCommand& command) override { applied.push_back(command); }
  std::vector<app::AgentSummary> list;
  std::vector<app::AgentCommand> applied;
};

TEST_F(WorkbenchFixture, AgentSummariesArePublishedWhenTheyChangeAndKeepTheirSince) {
  auto sessions = std::make_shared<TwoAgents>();
  app::AgentSummary working;
  working.terminal = 3;
  working.phase = app::AgentPhase::Working;
  working.status = "working";
  sessions->list = {working};
  WorkbenchOptions options = unwatched();
  options.parts.agents = sessions;
  auto window = Workbench::in_app(shared, waker, std::move(options));
  auto other = make();
  auto other_waker = test::make_waker();
  shared.set_window_waker(other->window_id(), other_waker);

  window->process(now);
  ASSERT_EQ(shared.agents().size(), 1u);
  EXPECT_EQ(shared.agents().front().phase_since, now);
  EXPECT_EQ(other_waker->wakes(), 1u);
  // Unchanged: not published again, and the phase keeps its start.
  window->process(now + std::chrono::seconds(5));
  EXPECT_EQ(other_waker->wakes(), 1u);
  sessions->list.front().tools_run = 4;
  window->process(now + std::chrono::seconds(6));
  EXPECT_EQ(other_waker->wakes(), 2u);
  EXPECT_EQ(shared.agents().front().phase_since, now);
  EXPECT_EQ(shared.agents().front().tools_run, 4u);

  shared.ask_agent(window->window_id(), app::agent_command::ShowTerminal{3});
  window->process(now);
  EXPECT_EQ(sessions->applied.size(), 1u);
}

TEST_F(WorkbenchFixture, RecentFilesOfTheProjectAreLoadedWhenItOpens) {
  cfg::ConfigStore config(tree.path() / "config");
  cfg::RecentFiles files;
  const std::string root = core::workspace::path_text(project);
  files.projects[root] = {"b.txt", "a.txt"};
  ASSERT_TRUE(config.save_recent_files(files));
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  EXPECT_EQ(window->recent_files(), (std::vector<std::string>{"b.txt", "a.txt"}));
  EXPECT_TRUE(window->search_history().empty());
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

class DiskDocuments final : public documents::Documents {
 public:
  std::vector<std::string> open_paths() const override { return {"src/a.rs", "src2/b.rs", "src"}; }
  void check_disk(const std::string& path) override { checked.push_back(path); }
  bool write_if_open(std::uint64_t id) override {
    if (id != 5) return false;
    written.push_back(id);
    return true;
  }
  std::vector<std::string> checked;
  std::vector<std::uint64_t> written;
};

TEST_F(WorkbenchFixture, EndingAnOperationRechecksLockedDocumentsThenWritesDeferredOnes) {
  auto disk = std::make_shared<DiskDocuments>();
  WorkbenchOptions options = unwatched();
  options.parts.documents = disk;
  auto window = Workbench::in_app(shared, waker, std::move(options));
  window->begin_op(OpKind::Rename, "Renaming src to lib", {"src"}, now);
  window->file_ops().deferred_writes = {5, 9};  // 9 was closed meanwhile
  std::optional<RunningOp> ended = window->end_op();
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->title, "Renaming src to lib");
  EXPECT_EQ(disk->checked, (std::vector<std::string>{"src/a.rs", "src"}));
  EXPECT_EQ(disk->written, std::vector<std::uint64_t>{5});
  EXPECT_TRUE(window->file_ops().deferred_writes.empty());
  // With nothing running the deferred writes stay as they are.
  window->file_ops().deferred_writes = {7};
  EXPECT_EQ(window->end_op(), std::nullopt);
  EXPECT_EQ(window->file_ops().deferred_writes.size(), 1u);
}

TEST_F(WorkbenchFixture, ACreatedProjectOpensAndAFailedGitInitIsTold) {
  auto window = make();
  const forms::FormTicket made = window->form().open(busy_project());
  window->handle(Message{MessageKind::ProjectCreated, 0, ProjectMade{project, "no git", made}},
                 now);
  EXPECT_FALSE(window->form().is_open());
  ASSERT_NE(window->workspace(), nullptr);
  EXPECT_EQ(window->notifications().toasts().front().message,
            "The project was created, but git init failed: no git");
}

TEST_F(WorkbenchFixture, ACreatedProjectLeavesAFormOpenedSinceAlone) {
  auto window = make();
  const forms::FormTicket made = window->form().open(busy_project());
  window->form().open(named_project("second"));
  window->handle(Message{MessageKind::ProjectCreated, 0, ProjectMade{project, std::nullopt, made}},
                 now);
  ASSERT_NE(window->form().get<forms::NewProject>(), nullptr);
  EXPECT_EQ(window->form().get<forms::NewProject>()->name, "second");
  EXPECT_NE(window->workspace(), nullptr);
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

// Another process holds the task list's lock: the UI thread hands the change
// over and goes on ticking; the answer arrives once the lock is free.
TEST_F(WorkbenchFixture, TaskListUpdatesDoNotWaitOnTheUiThread) {
  auto window = make();
  const std::filesystem::path lock_path = tree.write("config/agent-tasks.json.lock", "");
  const int held = ::open(lock_path.c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::atomic<bool> changed{false};
  window->update_tasks_in_background([&]() -> std::unique_ptr<SeamPayload> {
    const int fd = ::open(lock_path.c_str(), O_RDWR);
    ::flock(fd, LOCK_EX);  // the cross-process lock's wait
    changed = true;
    ::close(fd);
    return nullptr;
  });
  EXPECT_EQ(window->process(now), std::nullopt);
  EXPECT_FALSE(changed.load());
  ::close(held);  // the other process lets go
  ASSERT_TRUE(tick_until(*window, now, [&] { return window->dropped_seam_messages() == 1; }));
  EXPECT_TRUE(changed.load());
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

TEST_F(WorkbenchFixture, ClearingTheRunAnythingHistoryReportsTheLinesRemoved) {
  cfg::ConfigStore config(tree.path() / "config");
  cfg::RunHistory history;
  history.record("/p", "make");
  history.record("/p", "make test");
  history.record("/q", "ls");
  ASSERT_TRUE(config.save_private("run-history.json", history));
  auto window = make();
  window->continue_with(next::ClearRunHistory{"/p"}, now);
  EXPECT_EQ(window->notifications().toasts().back().message,
            "Removed 2 line(s) from the Run Anything history.");
  EXPECT_EQ(config.load_run_history().recent("/q"), std::vector<std::string>{"ls"});
}

TEST_F(WorkbenchFixture, TestsPermissionLastsUntilTheProjectCloses) {
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  window->continue_with(next::AuthorizeTests{}, now);
  EXPECT_TRUE(window->tests_allowed());
  window->close_workspace_now(now);
  EXPECT_FALSE(window->tests_allowed());
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

class ActiveDocuments final : public documents::Documents {
 public:
  std::optional<ActiveDocument> active() const override { return shown; }
  std::optional<ActiveDocument> shown;
};

TEST_F(WorkbenchFixture, RecentFilesFollowTheActiveDocument) {
  auto docs = std::make_shared<ActiveDocuments>();
  WorkbenchOptions options = unwatched();
  options.parts.documents = docs;
  auto window = Workbench::in_app(shared, waker, std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));
  for (int i = 0; i < 51; ++i) {
    docs->shown = ActiveDocument{static_cast<std::uint64_t>(i + 1), 1, fmt::format("f{}.txt", i)};
    window->process(now);
  }
  ASSERT_EQ(window->recent_files().size(), 50u);
  EXPECT_EQ(window->recent_files().front(), "f50.txt");
  EXPECT_EQ(window->recent_files().back(), "f1.txt");
  // A read-only document is no recent file.
  docs->shown->read_only = true;
  docs->shown->path = "readonly.txt";
  window->process(now);
  EXPECT_EQ(window->recent_files().front(), "f50.txt");
  drain_io(*window);
  const std::string root = core::workspace::path_text(window->workspace()->root());
  EXPECT_EQ(cfg::ConfigStore(tree.path() / "config").load_recent_files().recent(root).front(),
            "f50.txt");
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

TEST_F(WorkbenchFixture, AFolderInsideARepositoryAsksWhichToOpen) {
  const std::filesystem::path repo = tree.mkdir("repo");
  ASSERT_EQ(std::system(fmt::format("git init -q '{}'", repo.string()).c_str()), 0);
  const std::filesystem::path inner = tree.mkdir("repo/sub");
  auto window = make();
  window->handle(Message::folder_picked(inner), now);
  ASSERT_TRUE(window->question().has_value());
  EXPECT_EQ(window->question()->first, forms::Dialog::open_repository_root("sub", "repo"));
  // The repository root itself opens at once.
  window->cancel_question();
  window->handle(Message::folder_picked(repo), now);
  EXPECT_FALSE(window->question().has_value());
  ASSERT_NE(window->workspace(), nullptr);
  EXPECT_EQ(window->workspace()->root().filename(), "repo");
  // A cancelled dialog does nothing.
  window->handle(Message::folder_picked(std::nullopt), now);
  EXPECT_FALSE(window->question().has_value());
}

TEST_F(WorkbenchFixture, WithAHostAnOpenWindowAsksWhereToOpen) {
  shared.set_controller(test::make_waker());
  auto window = make();
  ASSERT_TRUE(window->open_workspace(project, now));
  const std::filesystem::path other = tree.mkdir("other");
  window->open_project(other, now);
  ASSERT_TRUE(window->question().has_value());
  EXPECT_EQ(window->question()->first.message, "Open \"other\" in this window or in a new window?");
  // A folder another window shows is focused there instead.
  auto second = make();
  second->open_project(project, now);
  const std::vector<app::AppRequest> requests = shared.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(app::debug_text(requests.front()), "Focus(WindowId(1))");
  // A folder that is gone is told.
  second->open_project(tree.path() / "gone", now);
  EXPECT_EQ(second->notifications().toasts().back().message,
            fmt::format("Project folder no longer exists: {}", (tree.path() / "gone").string()));
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

class OnePhone final : public Devices {
 public:
  std::optional<std::string> display_name(const std::string& serial) const override {
    if (serial == "abc") return "Pixel 8";
    return std::nullopt;
  }
};

TEST_F(WorkbenchFixture, AndroidFileDialogsAreTitledAfterTheirDevice) {
  WorkbenchOptions options = unwatched();
  options.parts.devices = std::make_shared<OnePhone>();
  auto window = make(std::move(options));
  test::FakePlatform platform;
  window->queue_apk_pick("abc");
  window->run_platform_requests(platform);
  window->queue_apk_pick("gone-serial");
  window->queue_logcat_export("tab-1", "logcat.txt");
  window->run_platform_requests(platform);
  EXPECT_EQ(platform.titles,
            (std::vector<std::string>{"Install APK on Pixel 8", "Install APK on gone-serial",
                                      "Export Logcat"}));
  std::move(platform.file_replies[0]).send(std::filesystem::path("/tmp/app.apk"));
  window->process(now);
  EXPECT_EQ(window->dropped_seam_messages(), 1u);
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

TEST_F(WorkbenchFixture, AMessageSentAfterTheWindowIsGoneVanishes) {
  auto window = make();
  Inbox kept = window->inbox();
  const std::uint64_t before = waker->wakes();
  window->shutdown(now);
  window.reset();
  kept.send(Message{MessageKind::ProjectSaveFailed, 0, SaveFailure{"late"}});
  EXPECT_EQ(waker->wakes(), before + 1);
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

class CountingGit final : public GitStatus {
 public:
  std::move_only_function<void()> refresh_task(const std::filesystem::path&, std::uint64_t epoch,
                                               Inbox inbox) override {
    ++started;
    return [epoch, inbox] { inbox.send(Message::seam(MessageKind::GitStatusLoaded, epoch)); };
  }
  void apply(std::unique_ptr<SeamPayload>) override { ++applied; }
  std::atomic<int> started{0};
  std::atomic<int> applied{0};
};

TEST_F(WorkbenchFixture, GitRefreshStartsWhenDueAndOneAtATime) {
  auto git = std::make_shared<CountingGit>();
  WorkbenchOptions options = unwatched();
  options.parts.git = git;
  auto window = make(std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));  // due now
  window->process(now);
  EXPECT_EQ(git->started.load(), 1);
  window->refresh_git(now, milliseconds(300));
  EXPECT_EQ(window->process(now), std::optional<Delay>(milliseconds(300)));
  ASSERT_TRUE(tick_until(*window, now, [&] { return git->applied.load() == 1; }));
  EXPECT_FALSE(window->git_refresh_running());
  window->process(now + milliseconds(300));
  EXPECT_EQ(git->started.load(), 2);
}

TEST_F(WorkbenchFixture, ARefreshWhoseRuntimeCannotStartIsNotLeftRunning) {
  auto git = std::make_shared<CountingGit>();
  WorkbenchOptions options = unwatched();
  options.parts.git = git;
  options.starter = [](std::string name, std::function<void()> work) -> core::Status {
    if (name == "vem-async") return core::fail(core::CoreError::io_message("no threads today"));
    return default_thread_starter()(std::move(name), std::move(work));
  };
  auto window = make(std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));
  window->process(now);
  EXPECT_FALSE(window->git_refresh_running());
  window->refresh_git(now);
  window->process(now);
  EXPECT_EQ(git->started.load(), 2);
}

}  // namespace
}  // namespace vem::workbench::session
