#include "native/support/desktop_session.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace vem::test {
namespace {

std::string first_line(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(0, end);
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
  const auto xvfb = find_program("Xvfb");
  if (!xvfb) {
    missing_ = "Xvfb is not installed";
    return;
  }
  // -displayfd picks a free display number and writes it once the server
  // accepts clients. -noreset: by default the server resets whenever its last
  // client leaves, and a program connecting during that reset (a test's
  // screenshot tool has just disconnected) is refused, which a loaded machine
  // makes likely.
  server_ = std::make_unique<BackgroundProgram>(
      *xvfb,
      std::vector<std::string>{"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                               "1600x1000x24"},
      std::map<std::string, std::string>{}, logs_.path());
  const bool ready = wait_until([this] { return !first_line(server_->out()).empty(); });
  EXPECT_TRUE(ready) << "Xvfb did not start: " << server_->err();
  if (ready) name_ = fmt::format(":{}", std::stoi(first_line(server_->out())));
}

SessionBus::SessionBus() {
  const auto daemon = find_program("dbus-daemon");
  if (!daemon) {
    missing_ = "dbus-daemon is not installed";
    return;
  }
  daemon_ = std::make_unique<BackgroundProgram>(
      *daemon,
      std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--print-address=1"},
      std::map<std::string, std::string>{}, logs_.path());
  const bool ready = wait_until([this] { return !first_line(daemon_->out()).empty(); });
  EXPECT_TRUE(ready) << "dbus-daemon did not start: " << daemon_->err();
  address_ = first_line(daemon_->out());
}

SecretService::SecretService() {
  if (!bus_.missing().empty()) {
    missing_ = bus_.missing();
    return;
  }
  const auto keyring = find_program("gnome-keyring-daemon");
  const auto send = find_program("dbus-send");
  if (!keyring || !send) {
    missing_ = !keyring ? "gnome-keyring-daemon is not installed" : "dbus-send is not installed";
    return;
  }
  std::filesystem::create_directories(home_.path() / "data");
  std::filesystem::create_directories(home_.path() / "runtime");
  std::filesystem::permissions(home_.path() / "runtime", std::filesystem::perms::owner_all);
  const std::map<std::string, std::string> env = {
      {"DBUS_SESSION_BUS_ADDRESS", bus_.address()},
      {"HOME", home_.path().string()},
      {"XDG_DATA_HOME", (home_.path() / "data").string()},
      {"XDG_RUNTIME_DIR", (home_.path() / "runtime").string()},
  };
  // --unlock reads the login keyring's password from standard input and
  // makes that keyring when there is none.
  keyring_ = std::make_unique<BackgroundProgram>(
      *keyring, std::vector<std::string>{"--foreground", "--unlock", "--components=secrets"}, env,
      home_.path(), "test-password");
  const bool ready = wait_until([&] {
    const std::string answer =
        output_of({send->string(), "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                   "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                   "string:org.freedesktop.secrets"},
                  env);
    return answer.find("boolean true") != std::string::npos;
  });
  EXPECT_TRUE(ready) << "gnome-keyring did not start: " << keyring_->err();
}

}  // namespace vem::test
