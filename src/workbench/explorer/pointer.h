#pragma once

// What the pointer does to the explorer model: clicks, double clicks, the
// context menu's selection and the start of a drag. The tree view reads the
// toolkit's input and calls these after the rows were painted.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// Every row is this many points high.
inline constexpr float kRowHeight = 25.0f;

// Rows per page for PageUp and PageDown in a viewport of that height: at
// least 1.
std::size_t page_size(float viewport_height);

// A primary click on a row: Ctrl toggles the row in the selection, Shift
// selects the range to it; otherwise the row alone is selected and a folder
// is toggled. A single click never opens a file.
Effect click_row(Explorer& explorer, const std::string& path, bool is_folder, bool ctrl,
                 bool shift);

// A double click: the row is selected and a visible file row opened.
Effect double_click_row(Explorer& explorer, const std::string& path);

// A secondary click: an unselected row becomes the selection; the empty area
// (the empty path) clears it; a selected row keeps the selection.
void context_menu_select(Explorer& explorer, const std::string& path);

// The start of a drag on a row: an unselected row becomes the selection and
// the drag carries the targets (entries inside another dragged folder left
// out); empty when nothing can be dragged.
std::vector<std::string> drag_start(Explorer& explorer, const std::string& path);

}  // namespace vem::workbench::explorer
