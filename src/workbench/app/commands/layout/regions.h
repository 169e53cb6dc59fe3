#pragma once

// The rectangles of every region of a window (top bar, activity bar, side
// panel, editor area, agents column, bottom panel, status bar and the
// splitters between them) for a window size, in points from the window's
// top-left corner. The window shell places its views with them every frame.
// The wanted sizes of the layout are never changed: a window that grows
// again gets them back.

#include "core/config/app_state.h"

namespace vem::workbench {

struct Region {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  // A region that is not shown is not drawn and takes no input.
  bool shown = false;

  friend bool operator==(const Region&, const Region&) = default;
};

struct Regions {
  Region top_bar;
  Region activity_bar;
  Region status_bar;
  Region sidebar;
  Region sidebar_splitter;
  Region editor;
  Region agents;
  Region agents_splitter;
  Region panel;
  Region panel_splitter;
};

inline constexpr float kTopBarHeight = 38;
inline constexpr float kStatusBarHeight = 25;
inline constexpr float kActivityBarWidth = 40;
inline constexpr float kSplitterThickness = 5;

Regions regions(const core::config::LayoutState& layout, float width, float height);

}  // namespace vem::workbench
