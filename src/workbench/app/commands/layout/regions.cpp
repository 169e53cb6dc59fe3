#include "workbench/app/commands/layout/regions.h"

#include <algorithm>

namespace vem::workbench {
namespace {

constexpr float kHalfSplitter = kSplitterThickness / 2;
constexpr float kPanelMin = 80;
constexpr float kAbovePanelMin = 120;
constexpr float kSidebarMin = 160;
constexpr float kSidebarMax = 900;
constexpr float kEditorMin = 300;
constexpr float kAgentsMin = 220;
constexpr float kAgentsMax = 700;

Region shown(float x, float y, float width, float height) {
  return Region{x, y, width, height, true};
}

}  // namespace

Regions regions(const core::config::LayoutState& layout, float width, float height) {
  Regions out;
  const float status_y = std::max(height - kStatusBarHeight, kTopBarHeight);
  out.status_bar = shown(0, status_y, width, kStatusBarHeight);
  const float content_height = std::max(status_y - kTopBarHeight, 0.0F);
  const float content_width = std::max(width - kActivityBarWidth, 0.0F);
  out.top_bar = shown(0, 0, width, kTopBarHeight);
  out.activity_bar = shown(0, kTopBarHeight, kActivityBarWidth, content_height);

  float editor_height = content_height;
  if (layout.panel_visible && layout.panel_maximized) {
    out.panel = shown(kActivityBarWidth, kTopBarHeight, content_width, content_height);
    return out;
  }
  if (layout.panel_visible) {
    const float upper = std::max(content_height - kAbovePanelMin, kPanelMin);
    const float panel_height =
        std::clamp(static_cast<float>(layout.panel_height), kPanelMin, upper);
    const float panel_y = kTopBarHeight + content_height - panel_height;
    out.panel = shown(kActivityBarWidth, panel_y, content_width, panel_height);
    out.panel_splitter =
        shown(kActivityBarWidth, panel_y - kHalfSplitter, content_width, kSplitterThickness);
    editor_height = std::max(panel_y - kTopBarHeight, 0.0F);
  }

  float editor_x = kActivityBarWidth;
  float rest = content_width;
  if (layout.sidebar_visible) {
    const float upper =
        std::max(std::min(width - (kEditorMin + kActivityBarWidth), kSidebarMax), kSidebarMin);
    const float sidebar_width =
        std::clamp(static_cast<float>(layout.sidebar_width), kSidebarMin, upper);
    out.sidebar = shown(kActivityBarWidth, kTopBarHeight, sidebar_width, editor_height);
    out.sidebar_splitter = shown(sidebar_width + kActivityBarWidth - kHalfSplitter, kTopBarHeight,
                                 kSplitterThickness, editor_height);
    editor_x = kActivityBarWidth + sidebar_width;
    rest = std::max(content_width - sidebar_width, 0.0F);
  }

  float editor_width = rest;
  if (layout.agents_visible && rest - kEditorMin >= kAgentsMin) {
    const float agents_width = std::clamp(static_cast<float>(layout.agents_width), kAgentsMin,
                                          std::min(rest - kEditorMin, kAgentsMax));
    const float agents_x = editor_x + rest - agents_width;
    out.agents = shown(agents_x, kTopBarHeight, agents_width, editor_height);
    out.agents_splitter =
        shown(agents_x - kHalfSplitter, kTopBarHeight, kSplitterThickness, editor_height);
    editor_width = rest - agents_width;
  }
  out.editor = shown(editor_x, kTopBarHeight, editor_width, editor_height);
  return out;
}

}  // namespace vem::workbench
