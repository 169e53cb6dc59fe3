// The address rule of opening URLs and the answer of file dialogs that
// cannot be shown.

#include "native/desktop/launcher.h"

#include <future>
#include <string>

#include <gtest/gtest.h>

#include "native/desktop/file_dialogs.h"
#include "native/support/desktop_session.h"

namespace vem::native::desktop {
namespace {

TEST(Launcher, OnlyHttpsAddressesWithoutSpacesOrControlsAreOpened) {
  struct Case {
    std::string url;
    bool openable;
  };
  const std::vector<Case> cases = {
      {"https://example.com/a?b=c", true},
      {"https://example.com/\xc3\xa9", true},
      {"http://example.com", false},
      {"HTTPS://example.com", false},
      {"file:///etc/passwd", false},
      {"https://example.com/a b", false},
      {"https://example.com/\t", false},
      {"https://example.com/\xc2\x85", false},      // a C1 control
      {"https://example.com/\xe2\x80\x83", false},  // an em space
      {"https://example.com/\xff", false},
      {"-https://example.com", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_openable_url(c.url), c.openable) << c.url;
  const auto refused = open_url("http://example.com");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "only https URLs can be opened");
}

TEST(FileDialogs, ADialogThreadThatCannotStartAnswersNone) {
  const auto refuse = [](std::string, std::function<void()>) -> core::Status {
    return core::fail(core::CoreError::Message{"no threads left"});
  };
  int answers = 0;
  pick_folder(
      [&](std::optional<std::filesystem::path> path) {
        ++answers;
        EXPECT_FALSE(path);
      },
      refuse);
  file_dialog(
      DialogRequest{},
      [&](std::optional<std::filesystem::path> path) {
        ++answers;
        EXPECT_FALSE(path);
      },
      refuse);
  EXPECT_EQ(answers, 2);
}

TEST(FileDialogs, WithoutAPortalOnTheBusTheAnswerIsNone) {
  test::SessionBus bus;
  if (!bus.missing().empty()) GTEST_SKIP() << bus.missing();
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  std::promise<std::optional<std::filesystem::path>> answer;
  pick_file_of_type("Open", "Rust", {"rs"},
                    [&](std::optional<std::filesystem::path> path) { answer.set_value(path); });
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_FALSE(future.get());
}

}  // namespace
}  // namespace vem::native::desktop
