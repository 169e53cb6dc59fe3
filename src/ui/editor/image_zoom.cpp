#include "ui/editor/image_zoom.h"

#include <algorithm>
#include <array>

namespace vem::ui::editor {
namespace {

constexpr std::array<float, 21> kSteps = {0.01f, 0.05f, 0.1f,  0.125f, 0.25f, 0.33f, 0.5f,
                                          0.67f, 1.0f,  1.5f,  2.0f,   3.0f,  4.0f,  6.0f,
                                          8.0f,  12.0f, 16.0f, 24.0f,  32.0f, 48.0f, 64.0f};

}  // namespace

float fit_scale(ImVec2 area, std::uint32_t width, std::uint32_t height) {
  const float w = std::max(area.x - 16.0f, 1.0f) / static_cast<float>(std::max(width, 1u));
  const float h = std::max(area.y - 16.0f, 1.0f) / static_cast<float>(std::max(height, 1u));
  return std::clamp(std::min(w, h), kMinZoom, 1.0f);
}

float zoom_in_step(float current) {
  for (float step : kSteps) {
    if (step > current * 1.001f) return step;
  }
  return kMaxZoom;
}

float zoom_out_step(float current) {
  for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it) {
    if (*it < current / 1.001f) return *it;
  }
  return kMinZoom;
}

Zoom zoom_about(const Zoom& zoom, float current, float scale, ImVec2 at) {
  const ImVec2 pan = zoom.fit ? ImVec2(0.0f, 0.0f) : zoom.pan;
  const float ratio = scale / current;
  return Zoom::factor(scale, ImVec2(at.x - ratio * (at.x - pan.x), at.y - ratio * (at.y - pan.y)));
}

ImVec2 clamp_pan(ImVec2 pan, float scale, std::uint32_t width, std::uint32_t height, ImVec2 area) {
  const float limit_x =
      std::max(0.0f, (scale * static_cast<float>(width) + area.x) / 2 - kKeepVisible);
  const float limit_y =
      std::max(0.0f, (scale * static_cast<float>(height) + area.y) / 2 - kKeepVisible);
  return ImVec2(std::clamp(pan.x, -limit_x, limit_x), std::clamp(pan.y, -limit_y, limit_y));
}

}  // namespace vem::ui::editor
