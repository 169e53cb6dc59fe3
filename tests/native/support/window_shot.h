#pragma once

// Pictures of a real window painted by the host under a virtual X display,
// written as PNG files below the build folder for people to look at. The test
// side skips without Xvfb or ImageMagick's `import` and runs the drawing in a
// child process (the GL driver keeps memory until the process ends, so the
// child ends without the leak check and the test reads its outcome); the
// child side opens the window, runs its passes and takes the picture of the
// display's root window.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "native/gl/window_gl.h"
#include "native/host/window_client.h"
#include "native/support/desktop_session.h"
#include "native/window/host_window.h"

namespace vem::test {

// Where the child takes its pictures.
struct ShotPlace {
  std::string display;           // ":N"
  std::filesystem::path import;  // ImageMagick's import
  std::filesystem::path folder;  // the pictures' folder below the build folder
};

// The fixture of a screenshot test: a virtual display, `import` found and
// the pictures' folder made, or the test skipped.
class WindowShotTest : public ::testing::Test {
 protected:
  void SetUp() override;
  const ShotPlace& place() const { return place_; }
  // Runs `draw` in a child process; true when it ended reporting success and
  // wrote each of the pictures (file names in the pictures' folder).
  bool drawn_in_child(const std::function<bool(const ShotPlace&)>& draw,
                      const std::vector<std::string>& pictures) const;

 private:
  VirtualDisplay display_;
  ShotPlace place_;
};

// A window client that only draws: window 1 with `name` as its workspace's
// name and theme 1, no input routing, no ticks, nothing to quit or shut down.
class DrawingClient : public native::host::WindowClient {
 public:
  explicit DrawingClient(std::string name) : name_(std::move(name)) {}
  native::host::WindowId id() const override { return 1; }
  std::optional<std::string> workspace_name() const override { return name_; }
  void route(workbench::shell::PassEvents&, native::desktop::Desktop&, bool, bool) override {}
  bool close_flag() const override { return false; }
  int theme_id() const override { return 1; }
  std::array<float, 4> background() const override { return {0.1f, 0.1f, 0.1f, 1.0f}; }
  void process() override {}
  bool take_attention() override { return false; }
  void quit() override {}
  void shutdown() override {}

 protected:
  // Runs `view` inside an unpadded, undecorated GUI window over the whole
  // display, with that area.
  void whole_window(const std::function<void(const ImRect&)>& view) const;

 private:
  std::string name_;
};

// Writes "{what} shot: {why}" on the error output and answers false.
bool shot_failed(const std::string& what, const std::string& why);

// The child's first step: SDL's video on the display (false with a note when
// it cannot start).
bool start_shot_video(const std::string& what, const std::string& display);

// The child's window: a GL window with its host.
class ShotWindow {
 public:
  // `what` names the shot: the window's title, and in the notes on the error
  // output.
  ShotWindow(std::string what, ShotPlace place)
      : what_(std::move(what)), place_(std::move(place)) {}

  // Opens the window; false (with a note) when a step fails.
  bool open(int width, int height);
  // The editor's face at 15 points as the GUI's default when the system has
  // it; the GUI's own font otherwise.
  void use_editor_font();
  void show(std::unique_ptr<native::host::WindowClient> client);
  // Runs `passes` passes and writes the root window to the folder as `name`;
  // whether the picture exists.
  bool shoot(const std::string& name, int passes);

 private:
  std::string what_;
  ShotPlace place_;
  std::optional<native::gl::Display> gl_display_;
  std::unique_ptr<native::window::HostWindow> host_;
};

}  // namespace vem::test
