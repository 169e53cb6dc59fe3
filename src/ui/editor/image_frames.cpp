#include "ui/editor/image_frames.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace vem::ui::editor {
namespace {

double seconds(std::chrono::nanoseconds delay) {
  return std::chrono::duration<double>(delay).count();
}

}  // namespace

FrameChoice choose_frame(const core::image::DecodedImage& image, double elapsed) {
  const std::size_t n = image.frames.size();
  double total = 0;
  for (const core::image::Frame& frame : image.frames)
    total += seconds(frame.delay);
  if (n <= 1 || total <= 0) return FrameChoice{0, std::nullopt};
  if (image.loops && elapsed >= static_cast<double>(*image.loops) * total) {
    return FrameChoice{n - 1, std::nullopt};
  }
  const double t = std::fmod(std::max(elapsed, 0.0), total);
  double end = 0;
  for (std::size_t i = 0; i < n; ++i) {
    end += seconds(image.frames[i].delay);
    if (end > t) return FrameChoice{i, end - t};
  }
  return FrameChoice{0, seconds(image.frames[0].delay)};
}

TexturePixels fit_texture(std::span<const std::uint8_t> rgba, std::uint32_t width,
                          std::uint32_t height, std::uint32_t max_side) {
  max_side = std::max(max_side, 1u);
  const std::uint32_t longest = std::max(width, height);
  if (longest <= max_side) {
    return TexturePixels{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
  }
  const std::uint32_t s = (longest + max_side - 1) / max_side;
  TexturePixels out;
  out.width = (width + s - 1) / s;
  out.height = (height + s - 1) / s;
  out.rgba.resize(std::size_t{out.width} * out.height * 4);
  for (std::uint32_t y = 0; y < out.height; ++y) {
    const std::size_t sy = std::min<std::size_t>(std::size_t{y} * s, height - 1);
    for (std::uint32_t x = 0; x < out.width; ++x) {
      const std::size_t sx = std::min<std::size_t>(std::size_t{x} * s, width - 1);
      std::memcpy(&out.rgba[(std::size_t{y} * out.width + x) * 4], &rgba[(sy * width + sx) * 4], 4);
    }
  }
  return out;
}

}  // namespace vem::ui::editor
