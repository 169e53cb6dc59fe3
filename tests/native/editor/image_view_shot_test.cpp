// The image view drawn by the real painter under a virtual X display: a
// picture with transparent parts over the checkerboard, and a picture at
// 200 %, written as PNGs under the build folder for people to look at.

#include <thread>

#include <gtest/gtest.h>
#include <imgui.h>

#include "core/support/image_fixtures.h"
#include "core/support/temp_tree.h"
#include "native/support/window_shot.h"
#include "ui/editor/image_view.h"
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

class ImageClient final : public test::DrawingClient {
 public:
  explicit ImageClient(Workbench& workbench) : DrawingClient("images"), workbench_(workbench) {}
  void frame(desktop::Desktop&) override {
    if (!views_) views_.emplace();  // inside the window's GUI context
    std::vector<ui::editor::ImageAction> actions;
    whole_window([&](const ImRect& area) {
      ui::editor::image_ui(*views_, workbench_, {1, "pic.png", area.Min, area.GetSize()}, theme_,
                           actions);
    });
    ui::editor::apply_image_actions(*views_, actions);
  }

  std::optional<ui::editor::ImageViews> views_;

 private:
  Workbench& workbench_;
  ShotTheme theme_;
};

// Draws the two shots; false with a note on the error output when a step fails.
bool draw_image_shots(const test::ShotPlace& place) {
  if (!test::start_shot_video("image view", place.display)) return false;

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
    return test::shot_failed("image view", "cannot open the project");
  }
  window->open_image("pic.png");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (window->image_info("pic.png")->generation == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      return test::shot_failed("image view", "no decode");
    }
    window->process(workbench::session::Clock::now());
    std::this_thread::yield();
  }

  test::ShotWindow shots("image view", place);
  if (!shots.open(640, 400)) return false;
  auto client = std::make_unique<ImageClient>(*window);
  ImageClient* drawn = client.get();
  shots.show(std::move(client));
  if (!shots.shoot("image_view_fit.png", 4)) {
    return test::shot_failed("image view", "no fitted shot");
  }
  drawn->views_->zooms[1] = ui::editor::Zoom::factor(2.0f, ImVec2(0, 0));
  if (!shots.shoot("image_view_200.png", 4))
    return test::shot_failed("image view", "no shot at 200 %");
  return true;
}

using ImageViewShot = test::WindowShotTest;

TEST_F(ImageViewShot, PictureOverTheCheckerboard) {
  EXPECT_TRUE(drawn_in_child(draw_image_shots, {"image_view_fit.png", "image_view_200.png"}));
}

}  // namespace
}  // namespace vem::native
