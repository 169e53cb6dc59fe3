// The user events other threads post to the UI thread, read back from SDL's
// queue as the loop reads them.

#include "native/host/wakers.h"

#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "native/host/user_event.h"
#include "native/window/paste_text.h"

namespace vem::native::host {
namespace {

class Wakers : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  std::optional<UserEvent> next(const EventProxy& proxy) {
    SDL_Event event;
    while (SDL_WaitEventTimeout(&event, 5000)) {
      if (auto user = proxy.decode(event)) return user;
    }
    return std::nullopt;
  }
};

TEST_F(Wakers, RepaintCarriesWindowPassAndDeadline) {
  auto proxy = EventProxy::create();
  ASSERT_TRUE(proxy);
  auto passes = std::make_shared<std::atomic<std::uint64_t>>(7);
  const RepaintWaker waker(*proxy, 42, passes);
  const Clock::time_point before = Clock::now();
  // From another thread, as workers wake a window.
  std::thread([&] { waker.wake_after(std::chrono::milliseconds(250)); }).join();
  const auto event = next(*proxy);
  ASSERT_TRUE(event);
  const auto* repaint = std::get_if<RepaintEvent>(&*event);
  ASSERT_TRUE(repaint);
  EXPECT_EQ(repaint->window, 42u);
  EXPECT_EQ(repaint->pass, 7u);
  EXPECT_GE(repaint->deadline, before + std::chrono::milliseconds(250));
  EXPECT_LE(repaint->deadline, Clock::now() + std::chrono::milliseconds(250));
}

TEST_F(Wakers, ControllerAndSignalEventsRoundTrip) {
  auto proxy = EventProxy::create();
  ASSERT_TRUE(proxy);
  // As the shared state holds it.
  const workbench::app::WakerHandle controller = std::make_shared<ControllerWaker>(*proxy);
  controller->wake();
  ASSERT_TRUE(proxy->post(SignalEvent{15}));
  auto first = next(*proxy);
  ASSERT_TRUE(first);
  EXPECT_TRUE(std::holds_alternative<WakeControllerEvent>(*first));
  auto second = next(*proxy);
  ASSERT_TRUE(second);
  ASSERT_TRUE(std::holds_alternative<SignalEvent>(*second));
  EXPECT_EQ(std::get<SignalEvent>(*second).signal, 15);
}

TEST_F(Wakers, NothingIsPostedOnceTheLoopHasEnded) {
  auto proxy = EventProxy::create();
  ASSERT_TRUE(proxy);
  const EventProxy copy = *proxy;
  proxy->close();
  EXPECT_FALSE(copy.post(WakeControllerEvent{}));
  ControllerWaker controller(copy);
  controller.wake();  // ignored, without a word
  SDL_Event event;
  while (SDL_PollEvent(&event))
    EXPECT_FALSE(copy.decode(event)) << "a user event after the end";
}

TEST(PasteText, CarriageReturnsBeforeLineFeedsGo) {
  EXPECT_EQ(window::paste_text("a\r\nb"), "a\nb");
  EXPECT_EQ(window::paste_text("\r\n"), "\n");
  EXPECT_EQ(window::paste_text("a\rb\r"), "a\rb\r");
  EXPECT_EQ(window::paste_text(""), std::nullopt);
}

}  // namespace
}  // namespace vem::native::host
