#pragma once

// What the window and desktop-service tests need of a desktop, each started
// as a child process for the test and stopped after it: a virtual X display
// (Xvfb on a free display number, no TCP), a private session bus, and a
// Secret Service (gnome-keyring, unlocked, in a temporary home). Each reports
// through `missing` when its program is not installed, for GTEST_SKIP.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/support/temp_tree.h"
#include "native/support/background_program.h"

namespace vem::test {

class VirtualDisplay {
 public:
  VirtualDisplay();
  // Why there is no display ("Xvfb is not installed"); empty when it runs.
  const std::string& missing() const { return missing_; }
  // ":N"
  const std::string& name() const { return name_; }

 private:
  TempTree logs_;
  std::string missing_;
  std::string name_;
  std::unique_ptr<BackgroundProgram> server_;
};

class SessionBus {
 public:
  SessionBus();
  const std::string& missing() const { return missing_; }
  const std::string& address() const { return address_; }

 private:
  TempTree logs_;
  std::string missing_;
  std::string address_;
  std::unique_ptr<BackgroundProgram> daemon_;
};

// A session bus with an unlocked gnome-keyring serving the Secret Service.
class SecretService {
 public:
  SecretService();
  const std::string& missing() const { return missing_; }
  const std::string& bus_address() const { return bus_.address(); }

 private:
  SessionBus bus_;
  TempTree home_;
  std::string missing_;
  std::unique_ptr<BackgroundProgram> keyring_;
};

}  // namespace vem::test
