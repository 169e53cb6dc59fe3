#include "ui/editor/drop_target.h"

#include <algorithm>
#include <array>

namespace vem::ui::editor {
namespace {

constexpr float kEdgeShare = 0.22f;

bool drop_holds_point(const ImRect& rect, ImVec2 p) {
  return p.x >= rect.Min.x && p.x <= rect.Max.x && p.y >= rect.Min.y && p.y <= rect.Max.y;
}

StripDrop strip_drop(const GroupFrame& frame, float x) {
  StripDrop drop{frame.group, frame.tabs.size(), frame.strip.Min.x};
  for (std::size_t i = 0; i < frame.tabs.size(); ++i) {
    const ImRect& tab = frame.tabs[i].second;
    if ((tab.Min.x + tab.Max.x) / 2 > x) {
      drop.index = i;
      drop.mark_x = tab.Min.x;
      return drop;
    }
  }
  if (!frame.tabs.empty()) drop.mark_x = frame.tabs.back().second.Max.x;
  return drop;
}

}  // namespace

std::optional<EdgeZone> edge_zone(const ImRect& content, ImVec2 pointer) {
  const float fx = (pointer.x - content.Min.x) / std::max(content.GetWidth(), 1.0f);
  const float fy = (pointer.y - content.Min.y) / std::max(content.GetHeight(), 1.0f);
  const std::array<float, 4> distance = {fx, 1 - fx, fy, 1 - fy};
  std::optional<EdgeZone> best;
  float nearest = kEdgeShare;
  for (std::size_t i = 0; i < distance.size(); ++i) {
    if (distance[i] < nearest) {
      nearest = distance[i];
      best = static_cast<EdgeZone>(i);
    }
  }
  return best;
}

std::optional<DropTarget> drop_target(const std::vector<GroupFrame>& frames, ImVec2 pointer) {
  for (const GroupFrame& frame : frames) {
    if (drop_holds_point(frame.strip, pointer)) return strip_drop(frame, pointer.x);
    if (drop_holds_point(frame.content, pointer)) {
      if (const std::optional<EdgeZone> zone = edge_zone(frame.content, pointer)) {
        return EdgeDrop{frame.group, *zone};
      }
      return MiddleDrop{frame.group};
    }
  }
  return std::nullopt;
}

ImRect zone_half(const ImRect& content, EdgeZone zone) {
  const ImVec2 centre = content.GetCenter();
  switch (zone) {
    case EdgeZone::Left:
      return ImRect(content.Min, ImVec2(centre.x, content.Max.y));
    case EdgeZone::Right:
      return ImRect(ImVec2(centre.x, content.Min.y), content.Max);
    case EdgeZone::Top:
      return ImRect(content.Min, ImVec2(content.Max.x, centre.y));
    case EdgeZone::Bottom:
      return ImRect(ImVec2(content.Min.x, centre.y), content.Max);
  }
  return content;
}

float divider_ratio(float coordinate, float start, float extent) {
  const float ratio = (coordinate - start - 2) / std::max(extent - 4, 1.0f);
  return std::clamp(ratio, 0.05f, 0.95f);
}

}  // namespace vem::ui::editor
