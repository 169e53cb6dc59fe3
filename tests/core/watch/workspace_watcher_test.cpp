#include "core/watch/workspace_watcher.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/support/temp_tree.h"
#include "core/watch/batch_collector.h"
#include "core/workspace/atomic_write.h"

namespace vem::core::watch {
namespace {

namespace fs = std::filesystem;

bool any_path(const std::vector<FsChangeBatch>& batches,
              const std::function<bool(const std::string&)>& test) {
  for (const auto& batch : batches) {
    if (std::any_of(batch.paths.begin(), batch.paths.end(), test)) return true;
  }
  return false;
}

class WatcherTest : public ::testing::Test {
 protected:
  Result<WorkspaceWatcher> start_watching() {
    return WorkspaceWatcher::start("ws-test", tree_.path(), collector_.callback());
  }
  test::TempTree tree_;
  BatchCollector collector_;
};

TEST_F(WatcherTest, TwoWritesWithinTheDebounceGiveOneBatch) {
  tree_.mkdir("src");
  auto watcher = start_watching();
  ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
  tree_.write("src/a.rs", "one");
  tree_.write("src/a.rs", "two");
  ASSERT_TRUE(collector_.wait_for_path("src/a.rs"));
  const auto batches = collector_.batches();
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_EQ(batches[0], (FsChangeBatch{"ws-test", {"src/a.rs"}, false, false}));
}

TEST_F(WatcherTest, GitStateSetsTheFlagWhileLocksAndOwnTemporariesGiveNothing) {
  tree_.mkdir(".git/refs/heads");
  auto watcher = start_watching();
  ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
  tree_.write(".git/index.lock", "x");
  tree_.write(".git/objects/ab/cdef", "x");
  tree_.write("notes/.a.md.vemi-12-3.tmp", "x");
  // The program's own atomic write shows only as the file it replaces.
  ASSERT_TRUE(workspace::atomic_write(tree_ / "saved.txt", "saved").has_value());
  // A later change shows that the ones before it have gone through.
  tree_.write("marker.txt", "x");
  ASSERT_TRUE(collector_.wait_for_path("marker.txt"));
  for (const auto& batch : collector_.batches()) {
    EXPECT_FALSE(batch.git_changed);
    EXPECT_FALSE(batch.rescan);
    for (const auto& path : batch.paths) {
      EXPECT_TRUE(path == "marker.txt" || path == "notes" || path == "saved.txt") << path;
    }
  }
  collector_.clear();
  tree_.write(".git/index", "x");
  ASSERT_TRUE(collector_.wait_for(
      [](const auto& batches) { return !batches.empty() && batches.back().git_changed; }));
  EXPECT_TRUE(collector_.batches().back().paths.empty());
}

TEST_F(WatcherTest, ABurstPastTheLimitGivesOneRescan) {
  // A folder of many files moved in arrives as one burst of changes.
  test::TempTree outside;
  const std::size_t count = kMaxBatchPaths + 200;
  for (std::size_t i = 0; i < count; ++i)
    outside.write(fmt::format("burst/f{}.txt", i), "x");
  auto watcher = start_watching();
  ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
  fs::rename(outside / "burst", tree_ / "burst");
  ASSERT_TRUE(collector_.wait_for([](const auto& batches) { return !batches.empty(); }));
  tree_.write("marker.txt", "x");
  ASSERT_TRUE(collector_.wait_for_path("marker.txt"));
  const auto batches = collector_.batches();
  ASSERT_EQ(batches.size(), 2U);
  EXPECT_EQ(batches[0], (FsChangeBatch{"ws-test", {}, true, false}));
}

// The kernel's queue limit for one inotify instance, or 0 when unknown.
long queued_event_limit() {
  std::ifstream in("/proc/sys/fs/inotify/max_queued_events");
  long limit = 0;
  in >> limit;
  return in ? limit : 0;
}

TEST_F(WatcherTest, LostEventsGiveARescanAndTheWatchesFollowTheFoldersAgain) {
  const long limit = queued_event_limit();
  if (limit <= 0 || limit > 100'000) GTEST_SKIP() << "the kernel queue is too large to fill";
  tree_.write("a.txt", "a");
  tree_.write("b.txt", "b");
  tree_.write("leaving/inner/c.txt", "c");
  test::TempTree outside;
  // The first batch holds the watcher's thread, so the kernel's queue fills.
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool released = false;
  auto watcher = WorkspaceWatcher::start_own(
      "ws-test", tree_.path(), [&, forward = collector_.callback()](FsChangeBatch batch) {
        {
          std::unique_lock lock(mutex);
          if (!holding) {
            holding = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
          }
        }
        forward(std::move(batch));
      });
  ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
  tree_.write("first.txt", "x");
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return holding; }));
  }
  // Alternating two files keeps the kernel from merging the events.
  for (long i = 0; i <= limit; ++i) {
    const auto file = tree_ / ((i % 2) == 0 ? "a.txt" : "b.txt");
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0);
  }
  tree_.mkdir("late");
  fs::rename(tree_ / "leaving", outside / "leaving");
  {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
  ASSERT_TRUE(collector_.wait_for([](const auto& batches) {
    return std::any_of(batches.begin(), batches.end(), [](const auto& b) { return b.rescan; });
  }));
  outside.write("leaving/inner/secret.txt", "x");
  tree_.write("late/x.txt", "x");
  EXPECT_TRUE(collector_.wait_for_path("late/x.txt"));
  EXPECT_FALSE(any_path(collector_.batches(), [](const std::string& p) {
    return p.find("secret") != std::string::npos;
  }));
}

TEST_F(WatcherTest, NewAndRenamedFoldersAreWatchedToo) {
  auto watcher = start_watching();
  ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
  // Written at once after the folder appears: reported even when the file
  // came before the folder's own watch.
  tree_.write("new/deep/file.txt", "x");
  ASSERT_TRUE(collector_.wait_for_path("new/deep/file.txt"));
  fs::rename(tree_ / "new", tree_ / "moved");
  ASSERT_TRUE(collector_.wait_for_path("moved"));
  tree_.write("moved/deep/later.txt", "x");
  ASSERT_TRUE(collector_.wait_for_path("moved/deep/later.txt"));
  EXPECT_FALSE(any_path(collector_.batches(),
                        [](const std::string& p) { return p == "new/deep/later.txt"; }));
}

TEST_F(WatcherTest, AFolderMovedOutTakesItsChangesAlong) {
  test::TempTree outside;
  tree_.write("leaving/inner/a.txt", "a");
  tree_.write("removed/inner/b.txt", "b");
  auto watcher = start_watching();
  ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
  fs::rename(tree_ / "leaving", outside / "leaving");
  fs::remove_all(tree_ / "removed");
  ASSERT_TRUE(collector_.wait_for_path("leaving"));
  ASSERT_TRUE(collector_.wait_for_path("removed"));
  // What happens to the folder in its new place is none of the project's.
  outside.write("leaving/inner/secret.txt", "x");
  tree_.write("removed/inner/again.txt", "x");
  ASSERT_TRUE(collector_.wait_for_path("removed/inner/again.txt"));
  EXPECT_FALSE(any_path(collector_.batches(), [](const std::string& p) {
    return p.find("secret") != std::string::npos;
  }));
}

TEST_F(WatcherTest, ALinkToAFolderOutsideBringsNoChangesIn) {
  test::TempTree outside;
  outside.mkdir("shared");
  tree_.link("linked", outside / "shared");
  auto watcher = start_watching();
  ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
  outside.write("shared/secret.txt", "x");
  tree_.write("marker.txt", "x");
  ASSERT_TRUE(collector_.wait_for_path("marker.txt"));
  for (const auto& batch : collector_.batches()) {
    for (const auto& path : batch.paths) {
      EXPECT_FALSE(path.starts_with("linked/")) << path;
      EXPECT_FALSE(path.starts_with("/") || path.starts_with("..")) << path;
    }
  }
}

TEST_F(WatcherTest, OverlappingRootsGetOwnWatchersAndBothReceive) {
  tree_.mkdir("inner");
  auto outer = start_watching();
  ASSERT_TRUE(outer.has_value()) << outer.error().to_string();
  EXPECT_FALSE(outer->is_own());
  BatchCollector inner_batches;
  auto inner = WorkspaceWatcher::start("ws-inner", tree_ / "inner", inner_batches.callback());
  ASSERT_TRUE(inner.has_value()) << inner.error().to_string();
  EXPECT_TRUE(inner->is_own());
  BatchCollector same_batches;
  auto same = WorkspaceWatcher::start("ws-same", tree_.path(), same_batches.callback());
  ASSERT_TRUE(same.has_value()) << same.error().to_string();
  EXPECT_TRUE(same->is_own());

  tree_.write("inner/x.txt", "x");
  EXPECT_TRUE(collector_.wait_for_path("inner/x.txt"));
  EXPECT_TRUE(inner_batches.wait_for_path("x.txt"));
  EXPECT_TRUE(same_batches.wait_for_path("inner/x.txt"));
  for (const auto& batch : inner_batches.batches())
    EXPECT_EQ(batch.workspace_id, "ws-inner");
}

TEST_F(WatcherTest, DroppingOneHubWatcherLeavesTheOthers) {
  test::TempTree other_tree;
  BatchCollector other_batches;
  auto other = WorkspaceWatcher::start("ws-other", other_tree.path(), other_batches.callback());
  ASSERT_TRUE(other.has_value()) << other.error().to_string();
  {
    auto watcher = start_watching();
    ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
    EXPECT_FALSE(watcher->is_own());
    EXPECT_FALSE(other->is_own());
    tree_.write("mine.txt", "x");
    ASSERT_TRUE(collector_.wait_for_path("mine.txt"));
  }
  tree_.write("after-drop.txt", "x");
  other_tree.write("theirs.txt", "x");
  ASSERT_TRUE(other_batches.wait_for_path("theirs.txt"));
  EXPECT_FALSE(
      any_path(collector_.batches(), [](const std::string& p) { return p == "after-drop.txt"; }));
  // The root is free on the hub again.
  auto again = start_watching();
  ASSERT_TRUE(again.has_value()) << again.error().to_string();
  EXPECT_FALSE(again->is_own());
}

TEST_F(WatcherTest, AMissingRootCannotBeWatched) {
  const fs::path missing = tree_ / "gone";
  auto watcher = WorkspaceWatcher::start("ws", missing, collector_.callback());
  ASSERT_FALSE(watcher.has_value());
  EXPECT_EQ(
      watcher.error().to_string(),
      fmt::format("cannot watch {}: No such file or directory (os error 2)", missing.string()));
  // The failed subscription was taken back: the same root can still be watched.
  tree_.mkdir("gone");
  auto later = WorkspaceWatcher::start("ws", missing, collector_.callback());
  ASSERT_TRUE(later.has_value()) << later.error().to_string();
  EXPECT_FALSE(later->is_own());
}

}  // namespace
}  // namespace vem::core::watch
