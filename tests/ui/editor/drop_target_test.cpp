#include "ui/editor/drop_target.h"

#include <gtest/gtest.h>

namespace vem::ui::editor {
namespace {

// Two groups side by side: group 1 with two tabs, group 2 with none.
std::vector<GroupFrame> two_groups() {
  GroupFrame left;
  left.group = 1;
  left.strip = ImRect(0, 0, 400, 31);
  left.content = ImRect(0, 31, 400, 431);
  left.tabs = {{10, ImRect(0, 0, 100, 30)}, {11, ImRect(100, 0, 220, 30)}};
  GroupFrame right;
  right.group = 2;
  right.strip = ImRect(404, 0, 804, 31);
  right.content = ImRect(404, 31, 804, 431);
  return {left, right};
}

TEST(DropTarget, ChosenByWhereThePointerIs) {
  const std::vector<GroupFrame> frames = two_groups();
  using Target = std::optional<DropTarget>;
  const struct {
    ImVec2 pointer;
    Target target;
  } cases[] = {
      // Strips: before the first tab's centre, between the centres, past them, an empty strip.
      {{30, 10}, StripDrop{1, 0, 0}},
      {{60, 10}, StripDrop{1, 1, 100}},
      {{300, 10}, StripDrop{1, 2, 220}},
      {{500, 10}, StripDrop{2, 0, 404}},
      // Content: fractions of 400 points wide and high, from the content's corner.
      {{0.21f * 400, 231}, EdgeDrop{1, EdgeZone::Left}},
      {{0.22f * 400, 231}, MiddleDrop{1}},
      {{200, 231}, MiddleDrop{1}},
      {{400 - 0.1f * 400, 231}, EdgeDrop{1, EdgeZone::Right}},
      {{200, 31 + 10}, EdgeDrop{1, EdgeZone::Top}},
      {{200, 431 - 10}, EdgeDrop{1, EdgeZone::Bottom}},
      // A corner: the nearer edge wins, a tie goes to left or right.
      {{20, 31 + 40}, EdgeDrop{1, EdgeZone::Left}},
      {{40, 31 + 20}, EdgeDrop{1, EdgeZone::Top}},
      {{40, 31 + 40}, EdgeDrop{1, EdgeZone::Left}},
      {{404 + 350, 31 + 50}, EdgeDrop{2, EdgeZone::Right}},
      // Outside every group, and the gap between them.
      {{900, 200}, std::nullopt},
      {{402, 200}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drop_target(frames, c.pointer), c.target) << c.pointer.x << "," << c.pointer.y;
  }
}

TEST(DropTarget, ZoneHalvesAndDividerRatios) {
  const ImRect content(0, 0, 100, 50);
  EXPECT_EQ(zone_half(content, EdgeZone::Left).Max.x, 50);
  EXPECT_EQ(zone_half(content, EdgeZone::Bottom).Min.y, 25);
  EXPECT_FLOAT_EQ(divider_ratio(52, 0, 104), 0.5f);
  EXPECT_FLOAT_EQ(divider_ratio(1000, 0, 104), 0.95f);
  EXPECT_FLOAT_EQ(divider_ratio(-5, 0, 104), 0.05f);
  EXPECT_FLOAT_EQ(divider_ratio(3, 0, 2), 0.95f);  // a split thinner than its divider
}

}  // namespace
}  // namespace vem::ui::editor
