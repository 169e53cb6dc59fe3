#include "workbench/images/image_states.h"

#include <gtest/gtest.h>

#include "core/support/image_fixtures.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/held_threads.h"

namespace vem::workbench::images {
namespace {

using session::Message;

struct ImageStatesTest : ::testing::Test {
  test::TempTree tree;
  std::pair<session::Inbox, session::InboxReceiver> channel =
      session::make_inbox(test::make_waker(), std::nullopt);
  test::HeldThreads threads;
  ImageStates states;
  std::string png = test::encode_png(2, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8});

  DecodeContext context() {
    auto workspace = core::workspace::Workspace::open(tree.path());
    return DecodeContext{std::make_shared<const core::workspace::Workspace>(std::move(*workspace)),
                         channel.first, 7, threads.starter()};
  }
  // Runs every held decode and applies what it sent.
  void finish_decodes() {
    while (!threads.jobs.empty()) {
      EXPECT_EQ(threads.run_next(), "vem-image-decode");
      std::optional<Message> message = channel.second.try_take();
      ASSERT_TRUE(message);
      EXPECT_EQ(message->kind, session::MessageKind::ImageDecoded);
      EXPECT_EQ(message->epoch, 7u);
      states.decoded(std::move(std::get<std::unique_ptr<session::SeamPayload>>(message->payload)),
                     context());
    }
  }
};

TEST_F(ImageStatesTest, AFailedRereadKeepsTheOldPicture) {
  tree.write("a.png", png);
  const DecodeContext ctx = context();
  states.open("a.png", ctx);
  ASSERT_TRUE(states.info("a.png"));
  EXPECT_TRUE(states.info("a.png")->decoding);
  EXPECT_FALSE(states.info("a.png")->image);  // "Loading…"
  finish_decodes();
  std::optional<ImageInfo> info = states.info("a.png");
  ASSERT_TRUE(info && info->image);
  EXPECT_EQ(info->generation, 1u);
  EXPECT_EQ(info->image->width, 2u);
  EXPECT_FALSE(info->decoding);

  // Opening the path again reuses the entry without a decode.
  states.open("a.png", ctx);
  EXPECT_TRUE(threads.jobs.empty());

  tree.write("a.png", "not an image");
  states.changed({"a.png"}, false, ctx);
  finish_decodes();
  info = states.info("a.png");
  EXPECT_EQ(info->generation, 2u);
  ASSERT_TRUE(info->image);
  EXPECT_EQ(info->error, "not a PNG, GIF or JPEG image");

  tree.write("a.png", png);
  states.decode("a.png", ctx);
  finish_decodes();
  EXPECT_FALSE(states.info("a.png")->error);
}

TEST_F(ImageStatesTest, AMovedImageIsShownUnderItsNewPathEvenWhenMovedWhileDecoding) {
  tree.write("pics/a.png", png);
  const DecodeContext ctx = context();
  states.open("pics/a.png", ctx);
  ASSERT_EQ(threads.jobs.size(), 1u);
  std::filesystem::rename(tree.path() / "pics", tree.path() / "art");
  states.rename("pics", "art", ctx);
  EXPECT_FALSE(states.info("pics/a.png"));
  ASSERT_TRUE(states.info("art/a.png"));
  // The first decode answers for the old path and changes nothing; the
  // picture is decoded again under the new one.
  finish_decodes();
  std::optional<ImageInfo> info = states.info("art/a.png");
  ASSERT_TRUE(info && info->image);
  EXPECT_FALSE(info->error);
  EXPECT_FALSE(info->decoding);

  // Renamed when decoded: kept as it is, no new decode.
  std::filesystem::rename(tree.path() / "art/a.png", tree.path() / "b.png");
  states.rename("art/a.png", "b.png", ctx);
  EXPECT_TRUE(threads.jobs.empty());
  ASSERT_TRUE(states.info("b.png") && states.info("b.png")->image);
  EXPECT_EQ(states.info("b.png")->generation, info->generation);
}

TEST_F(ImageStatesTest, ChangesWhileDecodingQueueExactlyOneMore) {
  tree.write("a.png", png);
  const DecodeContext ctx = context();
  states.open("a.png", ctx);
  states.changed({"a.png"}, false, ctx);
  states.changed({"a.png"}, false, ctx);
  EXPECT_EQ(threads.jobs.size(), 1u);
  threads.run_next();
  std::optional<Message> message = channel.second.try_take();
  ASSERT_TRUE(message);
  states.decoded(std::move(std::get<std::unique_ptr<session::SeamPayload>>(message->payload)), ctx);
  EXPECT_EQ(threads.jobs.size(), 1u);  // the queued one started at once
  EXPECT_TRUE(states.info("a.png")->decoding);
  finish_decodes();
  EXPECT_EQ(states.info("a.png")->generation, 2u);
}

TEST_F(ImageStatesTest, BatchesReachTheImagesTheyTouch) {
  for (const char* path : {"a.png", "pics/b.png", "pics/deep/c.gif", "picsx/d.png"}) {
    tree.write(path, png);
  }
  const DecodeContext ctx = context();
  for (const char* path : {"a.png", "pics/b.png", "pics/deep/c.gif", "picsx/d.png"}) {
    states.open(path, ctx);
  }
  finish_decodes();
  struct Case {
    std::vector<std::string> paths;
    bool rescan;
    std::size_t decodes;
  };
  const Case cases[] = {
      {{"pics"}, false, 2}, {{"a.png"}, false, 1}, {{"pic"}, false, 0}, {{}, true, 4}};
  for (const Case& c : cases) {
    states.changed(c.paths, c.rescan, ctx);
    EXPECT_EQ(threads.jobs.size(), c.decodes);
    finish_decodes();
  }
}

TEST_F(ImageStatesTest, ResultsOfClosedTabsAreDroppedAndFailedStartsAreShown) {
  tree.write("a.png", png);
  DecodeContext ctx = context();
  states.open("a.png", ctx);
  states.close("a.png");
  threads.run_next();
  std::optional<Message> message = channel.second.try_take();
  ASSERT_TRUE(message);
  states.decoded(std::move(std::get<std::unique_ptr<session::SeamPayload>>(message->payload)), ctx);
  EXPECT_FALSE(states.info("a.png"));

  test::LogCapture logs;
  ctx.starter = test::refusing_starter();
  states.open("a.png", ctx);
  const std::optional<ImageInfo> info = states.info("a.png");
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->decoding);
  EXPECT_EQ(info->error, "cannot start decoding: " + core::CoreError::from_errno(11).to_string());
  EXPECT_TRUE(logs.contains({"cannot decode an image"}));

  // Without a project nothing starts.
  ImageStates alone;
  ctx.workspace = nullptr;
  ctx.starter = threads.starter();
  alone.open("a.png", ctx);
  EXPECT_TRUE(threads.jobs.empty());
  EXPECT_FALSE(alone.info("a.png")->decoding);
}

}  // namespace
}  // namespace vem::workbench::images
