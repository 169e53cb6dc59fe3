#include <gtest/gtest.h>

#include "ui/editor/image_frames.h"
#include "ui/editor/image_view.h"
#include "ui/editor/image_zoom.h"

namespace vem::ui::editor {
namespace {

using namespace std::chrono_literals;

TEST(ImageZoom, StepsFitAndPanLimits) {
  EXPECT_FLOAT_EQ(zoom_in_step(1.0f), 1.5f);
  EXPECT_FLOAT_EQ(zoom_in_step(1.5f), 2.0f);
  EXPECT_FLOAT_EQ(zoom_out_step(1.0f), 0.67f);
  EXPECT_FLOAT_EQ(zoom_out_step(0.67f), 0.5f);
  EXPECT_FLOAT_EQ(zoom_out_step(0.01f), 0.01f);
  EXPECT_FLOAT_EQ(zoom_in_step(64.0f), 64.0f);
  EXPECT_FLOAT_EQ(zoom_in_step(0.3f), 0.33f);

  EXPECT_FLOAT_EQ(fit_scale(ImVec2(1000, 800), 100, 50), 1.0f);  // never enlarged
  EXPECT_FLOAT_EQ(fit_scale(ImVec2(216, 1000), 400, 10), 0.5f);
  EXPECT_FLOAT_EQ(fit_scale(ImVec2(0, 0), 100000, 1), 0.01f);

  // Zooming about a point keeps the picture's point under it.
  const Zoom zoomed = zoom_about(Zoom::factor(1.0f, ImVec2(10, 0)), 1.0f, 2.0f, ImVec2(50, 0));
  EXPECT_FLOAT_EQ(zoomed.pan.x, -30.0f);
  EXPECT_FALSE(zoomed.fit);

  const ImVec2 clamped = clamp_pan(ImVec2(5000, -5000), 1.0f, 100, 50, ImVec2(1000, 500));
  EXPECT_FLOAT_EQ(clamped.x, 518.0f);
  EXPECT_FLOAT_EQ(clamped.y, -243.0f);
}

core::image::DecodedImage animation(std::vector<std::chrono::nanoseconds> delays,
                                    std::optional<std::uint32_t> loops) {
  core::image::DecodedImage image;
  image.kind = core::image::ImageKind::Gif;
  image.width = image.height = 1;
  image.loops = loops;
  for (auto delay : delays)
    image.frames.push_back({std::vector<std::uint8_t>(4), delay});
  return image;
}

TEST(ImageFrames, AnimationsLoopOrStopOnTheirLastFrame) {
  const auto twice = animation({100ms, 300ms}, 2);
  const auto forever = animation({100ms, 300ms}, std::nullopt);
  const struct {
    const core::image::DecodedImage* image;
    double elapsed;
    std::size_t frame;
    std::optional<double> repaint;
  } cases[] = {
      {&twice, 0.0, 0, 0.1},          {&twice, 0.15, 1, 0.25},    {&twice, 0.45, 0, 0.05},
      {&twice, 0.8, 1, std::nullopt},  // two plays are over: the last frame stays
      {&forever, 0.65, 1, 0.15},      {&forever, 80.05, 0, 0.05},
  };
  for (const auto& c : cases) {
    const FrameChoice choice = choose_frame(*c.image, c.elapsed);
    EXPECT_EQ(choice.index, c.frame) << c.elapsed;
    ASSERT_EQ(choice.repaint_after.has_value(), c.repaint.has_value()) << c.elapsed;
    if (c.repaint) {
      EXPECT_NEAR(*choice.repaint_after, *c.repaint, 1e-6) << c.elapsed;
    }
  }
  EXPECT_FALSE(choose_frame(animation({0ns}, std::nullopt), 3.0).repaint_after);
}

TEST(ImageFrames, TexturesOverTheRendererLimitAreReduced) {
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t i = 0; i < 5; ++i)
    rgba.insert(rgba.end(), {i, i, i, 255});
  const TexturePixels same = fit_texture(rgba, 5, 1, 8);
  EXPECT_EQ(same.width, 5u);
  const TexturePixels reduced = fit_texture(rgba, 5, 1, 2);  // by 3, to 2 × 1
  EXPECT_EQ(reduced.width, 2u);
  EXPECT_EQ(reduced.height, 1u);
  EXPECT_EQ(reduced.rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 3, 3, 3, 255}));
  const TexturePixels halved = fit_texture(std::vector<std::uint8_t>(16000 * 4), 16000, 1, 8192);
  EXPECT_EQ(halved.width, 8000u);
}

TEST(ImageInfoLine, NamesFormatSizeFramesAndZoom) {
  core::image::DecodedImage png = animation({0ns}, std::nullopt);
  png.kind = core::image::ImageKind::Png;
  png.width = 100;
  png.height = 50;
  png.bytes = 2048;
  EXPECT_EQ(image_info_line(png, 1.0f, std::nullopt),
            "PNG  \u00b7  100 \u00d7 50  \u00b7  2.0 KB  \u00b7  100%");
  png.bytes = 3 * 1'048'576;
  EXPECT_EQ(
      image_info_line(png, 0.5f, std::string("bad")),
      "PNG  \u00b7  100 \u00d7 50  \u00b7  3.0 MB  \u00b7  50%  \u00b7  Cannot read it again: bad");
  core::image::DecodedImage gif = animation({100ms, 100ms, 150ms}, std::nullopt);
  gif.bytes = 80;
  gif.truncated = true;
  EXPECT_EQ(
      image_info_line(gif, 2.0f, std::nullopt),
      "GIF  \u00b7  1 \u00d7 1  \u00b7  80 B  \u00b7  3 frames, 0.3 s (more not shown)  \u00b7  "
      "200%");
}

}  // namespace
}  // namespace vem::ui::editor
