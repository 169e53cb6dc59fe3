// The desktop services as the session core's platform: an answer reaches the
// requesting window's inbox as its message, carrying the desktop's result in
// the session core's form.

#include "native/desktop/desktop_platform.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/session/inbox.h"

namespace vem::native::desktop {
namespace {

namespace session = workbench::session;
using std::chrono::seconds;

class NoWaker final : public workbench::app::Waker {
 public:
  void wake() override {}
};

class PlatformAnswers : public ::testing::Test {
 protected:
  std::optional<session::Message> next() {
    return channel_.second.take_until(std::chrono::steady_clock::now() + seconds(30));
  }

  std::shared_ptr<NoWaker> waker_ = std::make_shared<NoWaker>();
  std::pair<session::Inbox, session::InboxReceiver> channel_ =
      session::make_inbox(waker_, std::nullopt);
  Desktop desktop_;
  DesktopPlatform platform_{desktop_};
};

TEST_F(PlatformAnswers, AFailedTrashArrivesWithItsErrorText) {
  const test::TempTree tree;
  platform_.trash(tree.path() / "missing.txt",
                  session::Reply<session::Outcome>(channel_.first, [](session::Outcome outcome) {
                    return session::Message{session::MessageKind::Trashed, 0,
                                            session::TrashAnswer{"missing.txt", outcome, {}}};
                  }));
  const std::optional<session::Message> message = next();
  ASSERT_TRUE(message);
  const auto* answer = std::get_if<session::TrashAnswer>(&message->payload);
  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->error);
  EXPECT_FALSE(answer->error->empty());
}

TEST_F(PlatformAnswers, TheFallbackFaceKeepsItsBytesAndIndex) {
  const std::optional<FontFace> direct = fonts::large_fallback();
  platform_.load_fallback_font(session::Reply<std::optional<session::FontFace>>(
      channel_.first, &session::Message::fallback_font_loaded));
  const std::optional<session::Message> message = next();
  ASSERT_TRUE(message);
  const auto* loaded = std::get_if<session::FallbackFace>(&message->payload);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->face.has_value(), direct.has_value());
  if (!direct) GTEST_SKIP() << "no fallback font installed";
  ASSERT_TRUE(loaded->face->bytes);
  EXPECT_EQ(*loaded->face->bytes, *direct->bytes);
  EXPECT_EQ(loaded->face->index, direct->index);
}

}  // namespace
}  // namespace vem::native::desktop
