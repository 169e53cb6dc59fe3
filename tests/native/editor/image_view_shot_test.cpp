// The image view drawn by the real painter under a virtual X display: a
// picture with transparent parts over the checkerboard, and a picture at
// 200 %, written as PNGs under the build folder for people to look at.

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/support/image_fixtures.h"
#include "core/support/temp_tree.h"
#include "native/gl/window_gl.h"
#include "native/support/background_program.h"
#include "native/support/desktop_session.h"
#include "native/support/run_program.h"
#include "native/window/host_window.h"
#include "ui/editor/image_view.h"
#include "vemi_test_paths.h"
#include "workbench/support/fake_waker.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using workbench::session::Workbench;

// Neutral greys for the bars and the two checker colours, light text.
class ShotTheme final : public ui::editor::ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    switch (index) {
      case 104:
        return IM_COL32(60, 60, 60, 255);
      case 105:
        return IM_COL32(90, 90, 90, 255);
      case 17:
        return IM_COL32(37, 37, 38, 255);
      case 72:
        return IM_COL32(30, 30, 30, 255);
      case 33:
      case 34:
        return IM_COL32(210, 210, 210, 255);
      default:
        return IM_COL32(70, 70, 80, 255);
    }
  }
};

class ImageClient final : public host::WindowClient {
 public:
  explicit ImageClient(Workbench& workbench) : workbench_(workbench) {}
  host::WindowId id() const override { return 1; }
  std::optional<std::string> workspace_name() const override { return "images"; }
  void route(workbench::shell::PassEvents&, desktop::Desktop&, bool, bool) override {}
  void frame(desktop::Desktop&) override {
    if (!views_) views_.emplace();  // inside the window's GUI context
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    std::vector<ui::editor::ImageAction> actions;
    ui::editor::image_ui(*views_, workbench_, {1, "pic.png", ImVec2(0, 0), size}, theme_, actions);
    ImGui::End();
    ImGui::PopStyleVar();
    ui::editor::apply_image_actions(*views_, actions);
  }
  bool close_flag() const override { return false; }
  int theme_id() const override { return 1; }
  std::array<float, 4> background() const override { return {0.1f, 0.1f, 0.1f, 1.0f}; }
  void process() override {}
  bool take_attention() override { return false; }
  void quit() override {}
  void shutdown() override {}

  std::optional<ui::editor::ImageViews> views_;

 private:
  Workbench& workbench_;
  ShotTheme theme_;
};

// Draws the two shots; false with a note on the error output when a step fails.
bool draw_shots(const std::string& display, const fs::path& import, const fs::path& shots) {
  const auto failed = [](const std::string& what) {
    std::fprintf(stderr, "image view shot: %s\n", what.c_str());
    return false;
  };
  ::setenv("DISPLAY", display.c_str(), 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return failed(SDL_GetError());

  test::TempTree tree;
  const fs::path project = tree.mkdir("project");
  // A colour ramp whose right half fades out, so the checkerboard shows through.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 200; ++x) {
      rgba.insert(rgba.end(), {std::uint8_t(x), std::uint8_t(y * 2), 200,
                               std::uint8_t(x < 100 ? 255 : 255 - (x - 100) * 2)});
    }
  }
  tree.write("project/pic.png", test::encode_png(200, 120, 4, rgba));
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  workbench::session::WorkbenchOptions options;
  options.parts.watching = nullptr;
  auto window = Workbench::in_app(shared, test::make_waker(), std::move(options));
  if (!window->open_workspace(project, workbench::session::Clock::now())) {
    return failed("cannot open the project");
  }
  window->open_image("pic.png");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (window->image_info("pic.png")->generation == 0) {
    if (std::chrono::steady_clock::now() > give_up) return failed("no decode");
    window->process(workbench::session::Clock::now());
    std::this_thread::yield();
  }

  std::optional<gl::Display> gl_display;
  gl::WindowAttributes attributes;
  attributes.title = "image view";
  attributes.width = 640;
  attributes.height = 400;
  auto created = gl::create_window(gl_display, attributes);
  if (!created) return failed(created.error());
  auto host = window::HostWindow::create(created->window, std::move(created->gl));
  if (!host) return failed(host.error());
  auto client = std::make_unique<ImageClient>(*window);
  ImageClient* drawn = client.get();
  (*host)->client = std::move(client);

  const auto shoot = [&](const std::string& name) {
    for (int i = 0; i < 4; ++i) {
      (*host)->pass(false);
      SDL_PumpEvents();
    }
    const fs::path png = shots / name;
    fs::remove(png);
    test::run_program(import, {"-window", "root", png.string()}, {{"DISPLAY", display}});
    return fs::exists(png);
  };
  if (!shoot("image_view_fit.png")) return failed("no fitted shot");
  drawn->views_->zooms[1] = ui::editor::Zoom::factor(2.0f, ImVec2(0, 0));
  if (!shoot("image_view_200.png")) return failed("no shot at 200 %");
  return true;
}

TEST(ImageViewShot, PictureOverTheCheckerboard) {
  test::VirtualDisplay display;
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  const std::optional<fs::path> import = test::find_program("import");
  if (!import) GTEST_SKIP() << "import (ImageMagick) is not installed";
  const fs::path shots = fs::path(VEMI_EXE).parent_path() / "screenshots";
  fs::create_directories(shots);
  // The GL driver keeps memory until the process ends: the drawing runs in a
  // child that ends without the leak check, and the test reads its outcome.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(draw_shots(display.name(), *import, shots) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(shots / "image_view_fit.png"));
  EXPECT_TRUE(fs::exists(shots / "image_view_200.png"));
}

}  // namespace
}  // namespace vem::native
