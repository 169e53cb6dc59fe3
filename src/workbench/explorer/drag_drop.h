#pragma once

// The decisions of drag and drop in the tree: whether a drop is allowed,
// where a pointer over the rows would drop, and the text of the label that
// follows the pointer. The tree view only shows and obeys them.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// Nothing when the drop is allowed, else the reason shown to the user.
std::optional<std::string> drop_allowed(std::span<const std::string> sources,
                                        const std::string& target, bool copy);

// The folder a drop lands in with the pointer over visible row `index`: the
// row itself when it is a folder, else its parent; the project root below
// the last row or above the first. Rows are rebuilt first when stale.
std::string drop_target_at(Explorer& explorer, std::optional<long long> index);

// The label while dragging `paths`: with no target, the hint to drop on a
// folder; with a refused target, the refusal; else what the drop would do.
std::string drag_label(std::span<const std::string> paths, const std::optional<std::string>& target,
                       bool copy, const std::optional<std::string>& refusal);

// Resting on a collapsed folder this long while dragging opens it.
inline constexpr std::chrono::milliseconds kAutoExpandDelay{700};
// The bands at the top and bottom of the tree that scroll it while dragging,
// and the step per frame, in points.
inline constexpr float kAutoScrollBand = 24.0f;
inline constexpr float kAutoScrollStep = 12.5f;

// The collapsed folder the pointer rests on during a drag.
struct DragHover {
  std::optional<std::string> folder;
  Instant since{};
};

// One frame of a drag with the button held: resting on a collapsed folder
// other than the root for the auto-expand delay expands it (the effect lists
// it when needed); moving to another folder restarts the delay; the root, an
// expanded folder or no target clears the hover.
Effect rest_on(DragHover& hover, Explorer& explorer, const std::optional<std::string>& target,
               Instant now);

// The scroll step for a pointer at (x, y) over a tree spanning [left, ...)
// and [top, bottom]: up near the top, down near the bottom, else 0.
float auto_scroll_step(float x, float y, float left, float top, float bottom);

}  // namespace vem::workbench::explorer
