#pragma once

// Where a dragged editor tab would land: between two tabs of a group's
// strip, on one of a group's four edges (which splits the group on that
// side) or in the middle of a group. Pure geometry over the frame's group
// frames, so the choice can be checked without drawing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"

namespace vem::ui::editor {

// One group as drawn in this frame.
struct GroupFrame {
  std::vector<std::pair<std::uint64_t, ImRect>> tabs;  // (view, rectangle), tab order
  std::uint64_t group = 0;
  ImRect strip;
  ImRect content;
};

enum class EdgeZone : std::uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

struct StripDrop {
  std::uint64_t group = 0;
  std::size_t index = 0;
  float mark_x = 0;
  friend bool operator==(const StripDrop&, const StripDrop&) = default;
};
struct EdgeDrop {
  std::uint64_t group = 0;
  EdgeZone zone = EdgeZone::Left;
  friend bool operator==(const EdgeDrop&, const EdgeDrop&) = default;
};
struct MiddleDrop {
  std::uint64_t group = 0;
  friend bool operator==(const MiddleDrop&, const MiddleDrop&) = default;
};
using DropTarget = std::variant<StripDrop, EdgeDrop, MiddleDrop>;

// The edge of the content rectangle within 0.22 of its size from the
// pointer (the nearest; on a tie left, right, top, bottom in that order), or
// none for the middle.
std::optional<EdgeZone> edge_zone(const ImRect& content, ImVec2 pointer);

// The first frame holding the pointer (edges inclusive, the strip before
// the content) decides; none outside every frame.
std::optional<DropTarget> drop_target(const std::vector<GroupFrame>& frames, ImVec2 pointer);

// The half of the content rectangle on the zone's side.
ImRect zone_half(const ImRect& content, EdgeZone zone);

// A divider dragged to `coordinate` along the split's axis over a split
// spanning [start, start + extent): the first child's share, 0.05 to 0.95.
float divider_ratio(float coordinate, float start, float extent);

}  // namespace vem::ui::editor
