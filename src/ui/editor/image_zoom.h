#pragma once

// The zoom and pan of one image tab, and the arithmetic of the image view's
// zoom steps, fitting and panning. No drawing here.

#include <cstdint>

#include "imgui.h"

namespace vem::ui::editor {

inline constexpr float kMinZoom = 0.01f;
inline constexpr float kMaxZoom = 64.0f;
// Pixels of the picture that always stay inside the area while panning.
inline constexpr float kKeepVisible = 32.0f;

// Fit: scaled to the area, never above 100 %, centred. Otherwise a factor
// (1 is one image pixel per point) and the offset of the picture's centre
// from the area's centre.
struct Zoom {
  bool fit = true;
  float scale = 1.0f;
  ImVec2 pan{0.0f, 0.0f};

  static Zoom factor(float scale, ImVec2 pan) { return Zoom{false, scale, pan}; }
  friend bool operator==(const Zoom& a, const Zoom& b) {
    return a.fit == b.fit &&
           (a.fit || (a.scale == b.scale && a.pan.x == b.pan.x && a.pan.y == b.pan.y));
  }
};

// The scale at which the picture fits the area with 8 points to spare on
// each side, between kMinZoom and 1.
float fit_scale(ImVec2 area, std::uint32_t width, std::uint32_t height);
// The next zoom step above and below the current zoom.
float zoom_in_step(float current);
float zoom_out_step(float current);
// The zoom at `scale` keeping the picture's point under `at` (relative to the
// area's centre) where it is.
Zoom zoom_about(const Zoom& zoom, float current, float scale, ImVec2 at);
// The pan limited so that kKeepVisible points of the picture stay inside.
ImVec2 clamp_pan(ImVec2 pan, float scale, std::uint32_t width, std::uint32_t height, ImVec2 area);

}  // namespace vem::ui::editor
