#include "workbench/large/large_views.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/held_threads.h"

namespace vem::workbench::large {
namespace {

using session::Message;

std::string numbered_lines(std::uint64_t count, std::size_t width, std::string_view prefix = "") {
  std::string text;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string line = fmt::format("{}line {}", prefix, i);
    if (line.size() < width) line.append(width - line.size(), '.');
    text += line + "\n";
  }
  return text;
}

struct LargeViewsTest : ::testing::Test {
  test::TempTree tree;
  std::pair<session::Inbox, session::InboxReceiver> channel =
      session::make_inbox(test::make_waker(), std::nullopt);
  test::HeldThreads threads;
  LargeViews views;
  LargeContext ctx = make_context();

  LargeContext make_context() {
    auto workspace = core::workspace::Workspace::open(tree.path());
    return LargeContext{std::make_shared<const core::workspace::Workspace>(std::move(*workspace)),
                        channel.first, 3, threads.starter()};
  }
  // Runs the oldest held thread and applies what it sent; its name.
  std::string step() {
    std::string name = threads.run_next();
    while (std::optional<Message> message = channel.second.try_take()) {
      EXPECT_EQ(message->kind, session::MessageKind::LargeFileIndexed);
      EXPECT_EQ(message->epoch, 3u);
      views.apply(std::move(std::get<std::unique_ptr<session::SeamPayload>>(message->payload)),
                  ctx);
    }
    return name;
  }
  // Runs the held threads, and those they lead to; their names.
  std::vector<std::string> finish_threads() {
    std::vector<std::string> names;
    while (!threads.jobs.empty())
      names.push_back(step());
    return names;
  }
  std::vector<std::string> shown(const std::string& path, std::uint64_t first,
                                 std::uint64_t count) {
    const CachedLines cached = views.lines(path, first, count);
    EXPECT_TRUE(cached.lines.empty() || cached.first == first);
    return cached.lines;
  }
};

TEST_F(LargeViewsTest, SmallRefillsAreReadWhenTheViewAsks) {
  tree.write("big.log", numbered_lines(5000, 10));
  views.open("big.log", ctx);
  std::optional<LargeInfo> info = views.info("big.log");
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->indexed);
  EXPECT_EQ(info->bytes, 5000u * 11);
  EXPECT_EQ(finish_threads(), std::vector<std::string>{"vem-large-index"});
  info = views.info("big.log");
  EXPECT_TRUE(info->indexed);
  EXPECT_EQ(info->lines, 5000u);

  // Drawing reads nothing: until the controller loads, no lines.
  EXPECT_TRUE(shown("big.log", 2000, 40).empty());
  EXPECT_TRUE(views.load("big.log", 2000, 40, ctx));
  EXPECT_TRUE(threads.jobs.empty());
  const std::vector<std::string> lines = shown("big.log", 2000, 40);
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines.front(), "line 2000.");
  // The refill's margins cover nearby scrolling without another read.
  const LargeView* view = views.view("big.log");
  EXPECT_EQ(view->cache_first, 1700u);
  EXPECT_EQ(view->cache.size(), 640u);
  EXPECT_FALSE(views.load("big.log", 1750, 40, ctx));
  EXPECT_TRUE(views.load("big.log", 1690, 40, ctx));
  // The end of the file: fewer lines than asked, and no reload while at it.
  EXPECT_TRUE(views.load("big.log", 4990, 40, ctx));
  EXPECT_EQ(shown("big.log", 4990, 40).size(), 10u);
  EXPECT_FALSE(views.load("big.log", 4990, 40, ctx));
}

TEST_F(LargeViewsTest, LargeRefillsAreReadOffTheUiThread) {
  tree.write("wide.log", numbered_lines(3000, 1500));
  views.open("wide.log", ctx);
  finish_threads();
  EXPECT_FALSE(views.load("wide.log", 0, 50, ctx));
  ASSERT_EQ(threads.jobs.size(), 1u);
  EXPECT_TRUE(shown("wide.log", 0, 50).empty());
  // Scrolling on while the read runs asks for one more read afterwards.
  EXPECT_FALSE(views.load("wide.log", 2000, 50, ctx));
  EXPECT_EQ(threads.jobs.size(), 1u);
  EXPECT_EQ(finish_threads(), (std::vector<std::string>{"vem-large-read", "vem-large-read"}));
  const std::vector<std::string> lines = shown("wide.log", 2000, 50);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_TRUE(lines.front().starts_with("line 2000."));
}

TEST_F(LargeViewsTest, AMovedFileIsReadThroughItsNewPath) {
  tree.write("logs/a.log", numbered_lines(100, 10));
  views.open("logs/a.log", ctx);
  ASSERT_EQ(threads.jobs.size(), 1u);
  // Moved while its index is built: the build starts again on the new path.
  std::filesystem::rename(tree.path() / "logs", tree.path() / "archive");
  views.rename("logs", "archive", ctx);
  EXPECT_FALSE(views.info("logs/a.log"));
  finish_threads();
  ASSERT_TRUE(views.info("archive/a.log"));
  EXPECT_TRUE(views.info("archive/a.log")->indexed);
  EXPECT_EQ(views.info("archive/a.log")->lines, 100u);

  // Moved when indexed: lines come from the file at its new place.
  std::filesystem::rename(tree.path() / "archive/a.log", tree.path() / "b.log");
  views.rename("archive/a.log", "b.log", ctx);
  EXPECT_TRUE(threads.jobs.empty());
  EXPECT_TRUE(views.load("b.log", 10, 5, ctx));
  const std::vector<std::string> lines = shown("b.log", 10, 5);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.front(), "line 10...");
  EXPECT_EQ(views.view("b.log")->path, tree.path() / "b.log");
}

// The fault: lines must not be read at the offsets of a file that changed.
TEST_F(LargeViewsTest, AFileChangedOnDiskIsIndexedAgain) {
  const struct {
    const char* name;
    std::size_t width;
    const char* read_by;  // where the change is noticed
  } cases[] = {{"narrow.log", 10, "load"},
               {"wide.log", 1500, "read thread"},
               {"watched.log", 10, "watcher"}};
  for (const auto& c : cases) {
    tree.write(c.name, numbered_lines(3000, c.width));
    views.open(c.name, ctx);
    finish_threads();
    views.load(c.name, 0, 40, ctx);
    finish_threads();
    ASSERT_EQ(shown(c.name, 0, 1),
              std::vector<std::string>{fmt::format("line 0{}", std::string(c.width - 6, '.'))})
        << c.read_by;

    // Lines are inserted at the top: every offset moves.
    const std::string_view noticed_by = c.read_by;
    if (noticed_by == "read thread") {
      views.load(c.name, 1000, 40, ctx);  // the read starts before the change
      ASSERT_EQ(threads.jobs.size(), 1u);
    }
    tree.write(c.name, numbered_lines(3100, c.width, "new "));
    if (noticed_by == "watcher") {
      views.changed({c.name}, false, ctx);
    } else if (noticed_by == "load") {
      EXPECT_TRUE(views.load(c.name, 1000, 40, ctx));
    } else {
      EXPECT_EQ(step(), "vem-large-read");
    }
    EXPECT_FALSE(views.info(c.name)->indexed) << c.read_by;
    finish_threads();
    const std::optional<LargeInfo> info = views.info(c.name);
    EXPECT_TRUE(info->indexed) << c.read_by;
    EXPECT_EQ(info->lines, 3100u) << c.read_by;
    EXPECT_FALSE(info->error) << c.read_by;
    views.load(c.name, 1000, 40, ctx);
    finish_threads();
    const std::vector<std::string> lines = shown(c.name, 1000, 1);
    ASSERT_EQ(lines.size(), 1u) << c.read_by;
    EXPECT_TRUE(lines[0].starts_with("new line 1000")) << c.read_by;
  }
  // A batch that does not name the file, or a file that did not change,
  // starts nothing.
  views.changed({"other.log"}, false, ctx);
  views.changed({}, true, ctx);
  EXPECT_TRUE(threads.jobs.empty());
}

TEST_F(LargeViewsTest, ResultsOfClosedTabsAndReplacedBuildsAreDropped) {
  tree.write("a.log", numbered_lines(100, 10));
  views.open("a.log", ctx);
  views.open("a.log", ctx);  // a second tab starts no second thread
  ASSERT_EQ(threads.jobs.size(), 1u);
  views.close("a.log");
  threads.run_next();
  EXPECT_FALSE(channel.second.try_take());  // cancelled: nothing is sent

  views.open("a.log", ctx);
  finish_threads();
  tree.write("a.log", numbered_lines(200, 10));
  views.changed({"a.log"}, false, ctx);  // build 2 starts
  tree.write("a.log", numbered_lines(300, 10));
  views.load("a.log", 0, 10, ctx);  // not indexed: nothing to read
  views.close("a.log");
  views.open("a.log", ctx);  // build 3
  finish_threads();
  EXPECT_EQ(views.info("a.log")->lines, 300u);
}

TEST_F(LargeViewsTest, FailuresAreShownInTheHeader) {
  test::LogCapture logs;
  views.open("missing.log", ctx);
  finish_threads();
  std::optional<LargeInfo> info = views.info("missing.log");
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->indexed);
  ASSERT_TRUE(info->error);
  EXPECT_TRUE(info->error->starts_with("I/O error: "));

  // A file removed after indexing is indexed again, and that fails.
  tree.write("gone.log", numbered_lines(10, 10));
  views.open("gone.log", ctx);
  finish_threads();
  std::filesystem::remove(tree / "gone.log");
  EXPECT_TRUE(views.load("gone.log", 0, 5, ctx));
  finish_threads();
  info = views.info("gone.log");
  EXPECT_FALSE(info->indexed);
  ASSERT_TRUE(info->error);
  EXPECT_TRUE(info->error->starts_with("I/O error: "));
  EXPECT_FALSE(views.load("gone.log", 0, 5, ctx));  // nothing to read from

  views.open("../outside.log", ctx);
  EXPECT_FALSE(views.info("../outside.log"));

  LargeContext refusing = ctx;
  refusing.starter = test::refusing_starter();
  tree.write("b.log", "x\n");
  views.open("b.log", refusing);
  EXPECT_TRUE(logs.contains({"cannot index a large file"}));
  EXPECT_FALSE(views.info("b.log")->indexed);
}

}  // namespace
}  // namespace vem::workbench::large
