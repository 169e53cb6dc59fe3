#include "workbench/watch/project_watching.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/project/project.h"
#include "core/support/temp_tree.h"
#include "core/watch/workspace_watcher.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::watch {
namespace {

namespace cfg = core::config;
using session::ChangeBatch;
using session::Clock;
using session::Instant;
using session::Workbench;
using session::WorkbenchOptions;
using std::chrono::milliseconds;

constexpr auto kBound = std::chrono::seconds(20);

// The real watching, with a record of every batch it posts (taken on the
// debouncer's thread after the post), of the posting callback the window gave
// it, and a token that lives exactly as long as the watcher's callback.
class RecordingWatching final : public session::Watching {
 public:
  core::Result<std::unique_ptr<session::SeamPayload>> start(
      const std::string& workspace_id, const std::filesystem::path& root,
      std::function<void(ChangeBatch)> on_batch) override {
    auto token = std::make_shared<int>(0);
    {
      std::lock_guard lock(mutex_);
      post_ = on_batch;
      token_ = token;
    }
    return real_.start(workspace_id, root,
                       [this, token, on_batch = std::move(on_batch)](ChangeBatch batch) {
                         on_batch(batch);
                         std::lock_guard lock(mutex_);
                         seen_.push_back(std::move(batch.paths));
                       });
  }

  std::vector<std::vector<std::string>> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  bool saw(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return std::any_of(seen_.begin(), seen_.end(), [&](const std::vector<std::string>& paths) {
      return std::find(paths.begin(), paths.end(), path) != paths.end();
    });
  }
  bool callback_alive() const {
    std::lock_guard lock(mutex_);
    return !token_.expired();
  }
  std::function<void(ChangeBatch)> post() const {
    std::lock_guard lock(mutex_);
    return post_;
  }

 private:
  ProjectWatching real_;
  mutable std::mutex mutex_;
  std::vector<std::vector<std::string>> seen_;
  std::function<void(ChangeBatch)> post_;
  std::weak_ptr<int> token_;
};

// Records the paths the file catalogue hook is given.
class CatalogPaths final : public session::ChangeFollowers {
 public:
  void catalog_changes(std::vector<std::string> paths, bool rescan) override {
    (void)rescan;
    for (std::string& path : paths)
      seen.push_back(std::move(path));
  }
  std::vector<std::string> seen;
};

template <typename F>
bool wait_for(F condition) {
  const auto bound = Clock::now() + kBound;
  while (!condition()) {
    if (Clock::now() > bound) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

// Ticks the window until the condition holds, with a generous bound.
template <typename F>
bool tick_until(Workbench& window, Instant now, F condition) {
  return wait_for([&] {
    window.process(now);
    return condition();
  });
}

struct ProjectWatchingFixture : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::shared_ptr<test::FakeWaker> waker = test::make_waker();
  std::shared_ptr<RecordingWatching> watching = std::make_shared<RecordingWatching>();
  Instant now = Clock::now();

  std::unique_ptr<Workbench> open_watched() {
    WorkbenchOptions options;
    options.parts.watching = watching;
    auto window = Workbench::in_app(shared, waker, std::move(options));
    EXPECT_TRUE(window->open_workspace(project, now));
    EXPECT_TRUE(tick_until(*window, now, [&] { return window->watching(); }));
    // The opening's own refresh falls due and goes (no git part here).
    window->process(now);
    EXPECT_EQ(window->git_refresh_due(), std::nullopt);
    return window;
  }
};

TEST_F(ProjectWatchingFixture, AWindowWatchesItsProjectByDefault) {
  auto catalog = std::make_shared<CatalogPaths>();
  WorkbenchOptions options;
  options.parts.followers = catalog;
  auto window = Workbench::in_app(shared, waker, std::move(options));
  ASSERT_TRUE(window->open_workspace(project, now));
  ASSERT_TRUE(tick_until(*window, now, [&] { return window->watching(); }));
  EXPECT_TRUE(window->notifications().toasts().empty());
  window->process(now);

  tree.write("project/notes.txt", "written from outside");
  ASSERT_TRUE(tick_until(*window, now, [&] {
    return std::find(catalog->seen.begin(), catalog->seen.end(), "notes.txt") !=
           catalog->seen.end();
  }));
  EXPECT_EQ(window->git_refresh_due(), now + milliseconds(400));
}

TEST_F(ProjectWatchingFixture, TheProgramsOwnStateChangingSchedulesNoRefresh) {
  tree.mkdir("project/.vemi");
  auto window = open_watched();
  tree.write("project/.vemi/workspace.json", "{}");
  ASSERT_TRUE(wait_for([&] { return watching->saw(".vemi/workspace.json"); }));
  // Every batch posted so far is in the inbox now.
  window->process(now);
  for (const std::vector<std::string>& paths : watching->seen()) {
    for (const std::string& path : paths)
      EXPECT_TRUE(core::project::is_local_state(path)) << path;
  }
  EXPECT_EQ(window->git_refresh_due(), std::nullopt);

  // A file beside it is a change.
  tree.write("project/.vemi/project.json", "{}");
  ASSERT_TRUE(tick_until(*window, now, [&] { return window->git_refresh_due().has_value(); }));
  EXPECT_EQ(window->git_refresh_due(), now + milliseconds(400));
}

TEST_F(ProjectWatchingFixture, ClosingTheProjectStopsItsWatcher) {
  auto window = open_watched();
  ASSERT_TRUE(watching->callback_alive());
  window->close_workspace_now(now);
  EXPECT_FALSE(window->watching());
  EXPECT_FALSE(watching->callback_alive());

  // A change in the closed project reaches nobody: a folder beside it,
  // watched by the same shared watcher and changed afterwards, is reported
  // while nothing came for the project.
  const std::filesystem::path beside = tree.mkdir("beside");
  auto sentinel = std::make_shared<std::atomic<bool>>(false);
  auto other = core::watch::WorkspaceWatcher::start(
      "beside", beside, [sentinel](core::watch::FsChangeBatch) { sentinel->store(true); });
  ASSERT_TRUE(other.has_value());
  tree.write("project/late.txt", "after the close");
  tree.write("beside/marker.txt", "after the project's change");
  ASSERT_TRUE(wait_for([&] { return sentinel->load(); }));
  EXPECT_FALSE(watching->saw("late.txt"));
}

TEST_F(ProjectWatchingFixture, ABatchSentAfterTheWindowIsGoneVanishes) {
  auto window = open_watched();
  std::function<void(ChangeBatch)> post = watching->post();
  ASSERT_TRUE(post);
  window.reset();
  // The window's watcher went with it.
  EXPECT_FALSE(watching->callback_alive());
  post(ChangeBatch{project, {"late.txt"}, false, false});
  post(ChangeBatch{project, {}, true, true});
}

TEST_F(ProjectWatchingFixture, AnUnwatchableRootFailsWithTheWatchersText) {
  ProjectWatching real;
  const std::filesystem::path missing = tree.path() / "missing";
  auto started = real.start("ws", missing, [](ChangeBatch) {});
  ASSERT_FALSE(started.has_value());
  EXPECT_TRUE(started.error().to_string().starts_with("cannot watch " + missing.string() + ": "))
      << started.error().to_string();
}

TEST(ChangeBatchTest, KeepsThePathsAndTheFlags) {
  const ChangeBatch batch =
      change_batch(core::watch::FsChangeBatch{"ws", {"a.txt", "src/b.rs"}, false, true});
  EXPECT_EQ(batch.root, std::filesystem::path());
  EXPECT_EQ(batch.paths, (std::vector<std::string>{"a.txt", "src/b.rs"}));
  EXPECT_FALSE(batch.rescan);
  EXPECT_TRUE(batch.git);
  EXPECT_TRUE(change_batch(core::watch::FsChangeBatch{"ws", {}, true, false}).rescan);
}

}  // namespace
}  // namespace vem::workbench::watch
