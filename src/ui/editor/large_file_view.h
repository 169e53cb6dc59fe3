#pragma once

// The read-only large-file tab: a header with the file's size and line count,
// and its lines with line numbers in a scroll area that scrolls both ways.
// It draws only what the window's line cache holds and records the range of
// lines it showed; after the pass the controller loads that range, so the
// lines follow on the next frame.

#include <cstdint>
#include <string>
#include <vector>

#include "imgui.h"
#include "ui/editor/theme_colours.h"
#include "workbench/session/workbench.h"

namespace vem::ui::editor {

struct LargeTab {
  std::uint64_t view = 0;
  std::string path;
  ImVec2 min;  // the tab's rectangle, screen coordinates
  ImVec2 max;
  ImFont* mono = nullptr;  // the monospace family; none: the current font
};

// The range of lines a large-file tab showed.
struct LargeLinesWanted {
  std::string path;
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};

inline constexpr float kLargeHeaderHeight = 26.0f;
inline constexpr float kLargeRowHeight = 20.0f;

// Draws the tab inside the current window.
void large_file_ui(const workbench::session::Workbench& workbench, const LargeTab& tab,
                   const ThemeColours& theme, std::vector<LargeLinesWanted>& wanted);

// After the pass: loads the ranges the tabs showed. True when lines arrived
// now, so the window must be drawn again.
bool load_wanted_lines(workbench::session::Workbench& workbench,
                       const std::vector<LargeLinesWanted>& wanted);

// The header's text.
std::string large_header(const workbench::large::LargeInfo& info);

}  // namespace vem::ui::editor
