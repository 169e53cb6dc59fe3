// The address rule of opening URLs and the answer of file dialogs that
// cannot be shown.

#include "native/desktop/launcher.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "core/process/search_path.h"
#include "core/support/temp_tree.h"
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
  EXPECT_EQ(refused.error().to_string(), "only https URLs can be opened");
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

namespace vem::native::desktop {
namespace {

// A stand-in xdg-open that writes its arguments to a file, found first on the
// program search path. The search path is read once per process: when an
// earlier test of this process read it, this test cannot place the stand-in.
class FakeXdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path bin = tree_.mkdir("bin");
    const std::filesystem::path script =
        tree_.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$VEMI_TEST_XDG_OUT\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    out_ = tree_.path() / "calls";
    ::setenv("VEMI_TEST_XDG_OUT", out_.c_str(), 1);
    const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ::setenv("PATH", path.c_str(), 1);
    if (!core::process::search_path::get().starts_with(bin.string())) {
      GTEST_SKIP() << "the program search path was read before this test";
    }
  }

  // The arguments of every call so far, once `count` calls have written them.
  std::string calls(std::size_t count) const {
    std::string text;
    test::wait_until([&] {
      std::ifstream in(out_);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count;
    });
    return text;
  }

  test::TempTree tree_;
  std::filesystem::path out_;
};

TEST_F(FakeXdgOpen, UrlsAndRevealedFoldersAreHandedOverAsOneArgument) {
  const std::filesystem::path folder = tree_.mkdir("project");
  const std::filesystem::path file = tree_.write("project/main.rs", "");
  ASSERT_TRUE(open_url("https://example.com/a?b=c&d"));
  ASSERT_TRUE(reveal(file));
  ASSERT_TRUE(reveal(folder));
  ASSERT_TRUE(reveal(folder / "missing" / "deeper.txt"));
  // Each call runs on its own; they may finish in any order.
  const std::string text = calls(4);
  for (const std::string& expected :
       std::vector<std::string>{"https://example.com/a?b=c&d\n", folder.string() + "\n",
                                (folder / "missing").string() + "\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
}

}  // namespace
}  // namespace vem::native::desktop
