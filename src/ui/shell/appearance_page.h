#pragma once

// The Appearance tab of the settings view: one row per theme, each with a
// painted miniature of a window in that theme's colours. The page keeps no
// state: the current theme is read from the settings value on every frame, so
// a choice made elsewhere shows at once.

#include <optional>
#include <string_view>

#include "imgui.h"
#include "ui/shell/theme.h"

namespace vem::ui::shell {

// The page's choice: the theme to set (Workbench::set_theme) and repaint for.
// Never the theme that is current already.
struct ChooseTheme {
  ThemeId theme;

  friend bool operator==(const ChooseTheme&, const ChooseTheme&) = default;
};

// Draws the page at the cursor of the current ImGui window, across its
// available width; `theme_setting` is the window's settings value "theme".
// The frame, fills and texts use the current theme; each miniature its own.
std::optional<ChooseTheme> appearance_page(std::string_view theme_setting);

// Paints the miniature of a window in `theme`'s colours into the rectangle.
void paint_preview(ImDrawList* list, ImVec2 min, ImVec2 max, const Theme& theme);

// The page's geometry, in points from the area's top-left corner.
inline constexpr float kAppearanceBand = 40.0f;
inline constexpr float kThemeRowPitch = 100.0f;
inline constexpr float kThemeRowHeight = 92.0f;
inline constexpr float kThemeRowInset = 16.0f;
inline constexpr float kPreviewWidth = 150.0f;
inline constexpr float kPreviewHeight = 72.0f;

}  // namespace vem::ui::shell
