#include "core/watch/deliver.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/support/log_capture.h"

namespace vem::core::watch {
namespace {

const std::filesystem::path kRoot = "/work/project";

std::vector<DebouncedEvent> events_for(const std::vector<std::string>& relative) {
  std::vector<DebouncedEvent> events;
  for (const auto& path : relative)
    events.push_back(DebouncedEvent{{kRoot / path}, false});
  return events;
}

TEST(WatchBatch, GitStateFilesSetTheFlagAndAreNeverListed) {
  struct Case {
    std::string path;
    bool git_changed;
  };
  const std::vector<Case> cases = {
      {".git/HEAD", true},
      {".git/index", true},
      {".git/packed-refs", true},
      {".git/ORIG_HEAD", true},
      {".git/MERGE_HEAD", true},
      {".git/FETCH_HEAD", true},
      {".git/refs", true},
      {".git/refs/heads/main", true},
      {".git/refs/heads/main.lock", false},
      {".git/index.lock", false},
      {".git/HEAD.lock", false},
      {".git/logs/HEAD", false},
      {".git/objects/ab/cd", false},
      {".git/worktrees/x/HEAD", false},
      {".git", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto batch = batch_for("ws", kRoot, events_for({c.path}));
    if (!c.git_changed) {
      EXPECT_FALSE(batch.has_value());
      continue;
    }
    ASSERT_TRUE(batch.has_value());
    EXPECT_TRUE(batch->git_changed);
    EXPECT_TRUE(batch->paths.empty());
    EXPECT_FALSE(batch->rescan);
  }
}

TEST(WatchBatch, OwnTemporaryFilesAreLeftOut) {
  const auto batch = batch_for(
      "ws", kRoot,
      events_for({"docs/.readme.md.vemi-4711-2.tmp", "docs/notes.vemi-plan.md", "build/out.tmp"}));
  ASSERT_TRUE(batch.has_value());
  EXPECT_EQ(batch->paths, (std::vector<std::string>{"docs/notes.vemi-plan.md", "build/out.tmp"}));
}

TEST(WatchBatch, PathsAreRelativeOnceAndInsideTheRoot) {
  std::vector<DebouncedEvent> events = events_for({"src/a.rs", "src/b.rs", "src/a.rs"});
  // A renaming brings both of its paths; the root itself and places outside
  // it (a sibling sharing the root's name as a prefix included) add nothing.
  events.push_back(DebouncedEvent{{kRoot / "old.txt", kRoot / "new.txt"}, false});
  events.push_back(
      DebouncedEvent{{kRoot, "/work/project-other/x", "/work/x", "/etc/passwd"}, false});
  const auto batch = batch_for("ws-1", kRoot, events);
  ASSERT_TRUE(batch.has_value());
  EXPECT_EQ(batch->workspace_id, "ws-1");
  EXPECT_EQ(batch->paths, (std::vector<std::string>{"src/a.rs", "src/b.rs", "old.txt", "new.txt"}));
  EXPECT_FALSE(batch->rescan);
  EXPECT_FALSE(batch->git_changed);

  EXPECT_FALSE(
      batch_for("ws", kRoot,
                std::vector<DebouncedEvent>{DebouncedEvent{{kRoot, "/work/projectx/a"}, false}})
          .has_value());
}

TEST(WatchBatch, MoreThanTheLimitBecomesARescan) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < kMaxBatchPaths; ++i)
    paths.push_back(fmt::format("f{}", i));
  const auto full = batch_for("ws", kRoot, events_for(paths));
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->paths.size(), kMaxBatchPaths);
  EXPECT_FALSE(full->rescan);

  paths.push_back("one-more");
  const auto over = batch_for("ws", kRoot, events_for(paths));
  ASSERT_TRUE(over.has_value());
  EXPECT_TRUE(over->rescan);
  EXPECT_TRUE(over->paths.empty());
}

TEST(WatchBatch, LostEventsGiveARescanThatKeepsTheGitFlag) {
  std::vector<DebouncedEvent> events = events_for({"a.txt", ".git/HEAD"});
  events.push_back(DebouncedEvent{{}, true});
  events.push_back(DebouncedEvent{{kRoot / "b.txt"}, false});
  const auto batch = batch_for("ws", kRoot, events);
  ASSERT_TRUE(batch.has_value());
  EXPECT_TRUE(batch->rescan);
  EXPECT_TRUE(batch->git_changed);
  EXPECT_TRUE(batch->paths.empty());
}

TEST(WatchDeliver, ErrorsAreLoggedAndDeliverNothing) {
  test::LogCapture log;
  int calls = 0;
  const std::vector<Subscriber> subscribers = {
      Subscriber{"ws", kRoot, [&](FsChangeBatch) { ++calls; }, 1}};
  deliver(subscribers, DebounceErrors{{"queue trouble"}});
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.contains({"filesystem watch error", "queue trouble"}));
}

TEST(WatchDeliver, EachSubscriberGetsItsOwnBatch) {
  std::vector<FsChangeBatch> got;
  const std::vector<Subscriber> subscribers = {
      Subscriber{"a", "/work/a", [&](FsChangeBatch b) { got.push_back(std::move(b)); }, 1},
      Subscriber{"b", "/work/b", [&](FsChangeBatch b) { got.push_back(std::move(b)); }, 2},
      Subscriber{"c", "/work/c", [&](FsChangeBatch b) { got.push_back(std::move(b)); }, 3}};
  deliver(subscribers, std::vector<DebouncedEvent>{DebouncedEvent{{"/work/b/x.txt"}, false},
                                                   DebouncedEvent{{"/work/a/y.txt"}, false}});
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got[0], (FsChangeBatch{"a", {"y.txt"}, false, false}));
  EXPECT_EQ(got[1], (FsChangeBatch{"b", {"x.txt"}, false, false}));
}

}  // namespace
}  // namespace vem::core::watch
