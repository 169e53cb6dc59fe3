#pragma once

// The layout of a horizontal strip of tabs that may hold more tabs than fit:
// the tabs' widths fitted to the room, and when they still overflow, three
// controls at the right end (step left, step right, the list of all tabs), a
// scroll offset kept in ImGui's per-id storage, wheel scrolling, and the
// active tab kept in view. Rebuilt every frame; each owner paints its own
// tabs in the clipped area.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"

namespace vem::ui::tab_scroll {

// Room the three controls take at the right end of an overflowing strip.
inline constexpr float kControlsWidth = 70.0f;

// What survives between frames, under the strip's id.
struct State {
  bool tracked = false;  // an active tab was known when stored
  std::uint64_t active = 0;
  float offset = 0.0f;
  float width = 0.0f;  // of the visible area when stored
};

State load_state(ImGuiID id);
void store_state(ImGuiID id, const State& state);

// The widths fitted to `available`: unchanged when all fit, the floors
// (each tab's smaller of its minimum and desired width) when not even those
// fit, else wide tabs cut to one common width, none below its floor.
std::vector<float> fit(const std::vector<float>& desired, const std::vector<float>& minimum,
                       float available);
// The offset after one step of the controls.
float step_left(const std::vector<float>& widths, float offset, float view_width);
float step_right(const std::vector<float>& widths, float offset, float view_width);
// One row of the all-tabs list; true when clicked.
bool list_row(const std::string& text, bool active);

struct TabStrip {
  std::vector<float> widths;
  std::vector<float> starts;
  ImGuiID id = 0;
  ImRect rect;
  ImRect area;  // the visible tab area
  float total = 0.0f;
  float offset = 0.0f;
  bool overflow = false;

  // Lays the strip out in the current window and stores its state; `ids`
  // name the tabs, `active` is the active tab's index when `reveal` is set.
  static TabStrip make(ImGuiID id, const ImRect& rect, const std::vector<float>& desired,
                       const std::vector<float>& minimum, const std::vector<std::uint64_t>& ids,
                       bool reveal, std::size_t active);

  // A tab's screen rectangle.
  ImRect tab_rect(std::size_t index) const;
  // Clips the current window's drawing to the visible area until pop_clip.
  void push_clip() const;
  static void pop_clip();
  // The step and list controls of an overflowing strip: the index of a tab
  // chosen in the list, for the owner to activate.
  std::optional<std::size_t> controls(const std::vector<std::string>& labels,
                                      std::optional<std::size_t> active);
};

}  // namespace vem::ui::tab_scroll
