// The image and large-file tabs' state through the window: real threads,
// the window's own message dispatch and file-change batches.

#include <thread>

#include <gtest/gtest.h>

#include "core/support/image_fixtures.h"
#include "core/support/temp_tree.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::session {
namespace {

struct WorkbenchTabsTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window = make();
  Instant now = Clock::now();

  std::unique_ptr<Workbench> make() {
    WorkbenchOptions options;
    options.parts.watching = nullptr;
    return Workbench::in_app(shared, test::make_waker(), std::move(options));
  }
  // Ticks the window until `done` holds, for at most ten seconds.
  bool tick_until(const std::function<bool()>& done) {
    const auto give_up = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > give_up) return false;
      window->process(now);
      std::this_thread::yield();
    }
    return true;
  }
};

TEST_F(WorkbenchTabsTest, ImagesDecodeAndFollowTheDisk) {
  tree.write("project/pics/a.png", test::encode_png(3, 2, 4, std::vector<std::uint8_t>(24, 9)));
  ASSERT_TRUE(window->open_workspace(project, now));
  window->open_image("pics/a.png");
  ASSERT_TRUE(tick_until([&] { return window->image_info("pics/a.png")->generation == 1; }));
  EXPECT_EQ(window->image_info("pics/a.png")->image->width, 3u);

  tree.write("project/pics/a.png", "garbage");
  window->handle(
      Message{MessageKind::FilesChanged, 0, ChangeBatch{window->workspace()->root(), {"pics"}}},
      now);
  ASSERT_TRUE(tick_until([&] { return window->image_info("pics/a.png")->generation == 2; }));
  EXPECT_EQ(window->image_info("pics/a.png")->error, "not a PNG, GIF or JPEG image");
  EXPECT_TRUE(window->image_info("pics/a.png")->image);

  window->close_workspace_now(now);
  EXPECT_FALSE(window->image_info("pics/a.png"));
}

TEST_F(WorkbenchTabsTest, LargeFilesAreIndexedAndRead) {
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "row " + std::to_string(i) + "\n";
  tree.write("project/big.txt", text);
  ASSERT_TRUE(window->open_workspace(project, now));
  window->open_large("big.txt");
  ASSERT_TRUE(tick_until([&] { return window->large_info("big.txt")->indexed; }));
  EXPECT_EQ(window->large_info("big.txt")->lines, 3000u);
  EXPECT_TRUE(window->large_lines("big.txt", 10, 2).lines.empty());
  EXPECT_TRUE(window->load_large_lines("big.txt", 10, 2));
  EXPECT_EQ(window->large_lines("big.txt", 10, 2).lines,
            (std::vector<std::string>{"row 10", "row 11"}));

  tree.write("project/big.txt", "just one line\n");
  window->handle(
      Message{MessageKind::FilesChanged, 0, ChangeBatch{window->workspace()->root(), {"big.txt"}}},
      now);
  ASSERT_TRUE(tick_until([&] { return window->large_info("big.txt")->indexed; }));
  EXPECT_EQ(window->large_info("big.txt")->lines, 1u);
}

}  // namespace
}  // namespace vem::workbench::session
