#include "ui/tab_scroll/tab_strip.h"

#include <gtest/gtest.h>

#include "imgui_internal.h"
#include "ui/support/imgui_frame.h"

namespace vem::ui::tab_scroll {
namespace {

using test_support::ImGuiFrame;

void expect_widths(const std::vector<float>& got, const std::vector<float>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], 0.01f) << i;
}

TEST(TabStripFit, WideTabsShareACommonWidthAboveTheirFloors) {
  expect_widths(fit({100, 200, 300}, {130, 130, 130}, 450), {100, 175, 175});
  EXPECT_EQ(fit({100, 200, 300}, {130, 130, 130}, 1000), (std::vector<float>{100, 200, 300}));
  EXPECT_EQ(fit({100, 200, 300}, {130, 130, 130}, 200), (std::vector<float>{100, 130, 130}));
  EXPECT_EQ(fit({100, 200, 300}, {130, 130}, 1000), (std::vector<float>{100, 200}));
  EXPECT_TRUE(fit({}, {}, 100).empty());
}

TEST(TabStripSteps, StepByWholeTabs) {
  const std::vector<float> widths = {130, 130, 130, 130};
  EXPECT_FLOAT_EQ(step_right(widths, 0, 300), 90);
  EXPECT_FLOAT_EQ(step_left(widths, 90, 300), 0);
  EXPECT_FLOAT_EQ(step_right(widths, 90, 300), 220);
  EXPECT_FLOAT_EQ(step_right(widths, 220, 300), 220) << "at the end";
  EXPECT_FLOAT_EQ(step_left(widths, 0, 300), 0);
}

struct StripHarness {
  ImGuiFrame f;
  TabStrip strip;
  std::vector<std::uint64_t> ids = {11, 12, 13, 14, 15, 16};
  std::vector<std::string> labels = {"one", "two", "three", "four", "five", "six"};
  std::optional<std::size_t> chosen;

  // One frame's strip and, when asked, its controls.
  std::function<void()> drawing(float width, std::size_t active, bool controls) {
    return [=, this] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1000, 600));
      ImGui::Begin("strip", nullptr, ImGuiWindowFlags_NoDecoration);
      const std::vector<float> widths(ids.size(), 130.0f);
      strip = TabStrip::make(ImGui::GetID("tabs"), ImRect(0, 0, width, 30), widths, widths, ids,
                             true, active);
      if (controls) {
        if (const std::optional<std::size_t> row = strip.controls(labels, active)) chosen = row;
      }
      ImGui::End();
    };
  }
  void layout(float width, std::size_t active) { f.frame(drawing(width, active, false)); }
};

TEST(TabStripLayout, OverflowRevealsTheActiveTabOnceAndLeavesTheWheelAlone) {
  StripHarness h;
  h.layout(6 * 130 + 0.5f, 0);
  EXPECT_FALSE(h.strip.overflow) << "half a point over still fits";

  h.layout(400, 5);
  ASSERT_TRUE(h.strip.overflow);
  EXPECT_FLOAT_EQ(h.strip.area.Max.x, 330);
  EXPECT_FLOAT_EQ(h.strip.offset, 6 * 130 - 330) << "the last tab is shown whole";

  // The user scrolls away from the active tab: the offset stays.
  h.f.mouse_move(ImVec2(100, 15));
  h.layout(400, 5);
  h.f.io().AddMouseWheelEvent(0.0f, 2.0f);
  h.layout(400, 5);
  const float scrolled = h.strip.offset;
  EXPECT_LT(scrolled, 6 * 130 - 330);
  h.layout(400, 5);
  EXPECT_FLOAT_EQ(h.strip.offset, scrolled);

  // Another active tab is brought into view.
  h.layout(400, 0);
  EXPECT_FLOAT_EQ(h.strip.offset, 0);
  EXPECT_FLOAT_EQ(h.strip.tab_rect(1).Min.x, 130);
}

TEST(TabStripControls, StepsMoveByWholeTabsAndTheListChoosesATab) {
  StripHarness h;
  const auto draw = h.drawing(400, 0, true);
  h.f.frame(draw);
  ASSERT_TRUE(h.strip.overflow);
  EXPECT_FLOAT_EQ(h.strip.offset, 0);
  // Step left is disabled at the start.
  h.f.click(ImVec2(343, 15), draw);
  EXPECT_FLOAT_EQ(h.strip.offset, 0);
  h.f.click(ImVec2(365, 15), draw);
  EXPECT_FLOAT_EQ(h.strip.offset, 3 * 130 - 330);
  h.f.frame(draw);
  EXPECT_FLOAT_EQ(h.strip.offset, 3 * 130 - 330) << "the step is kept";
  h.f.click(ImVec2(343, 15), draw);
  EXPECT_FLOAT_EQ(h.strip.offset, 0);

  // The list opens under its button; a row chooses its tab.
  h.f.click(ImVec2(387, 15), draw);
  // The list takes its size over its first frames.
  h.f.frame(draw);
  h.f.frame(draw);
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ASSERT_FALSE(g.OpenPopupStack.empty());
  ImGuiWindow* list = g.OpenPopupStack.back().Window;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->DC.ChildWindows.Size, 1);
  const ImGuiWindow* rows = list->DC.ChildWindows[0];
  EXPECT_FLOAT_EQ(rows->Size.y, 6 * 27) << "six rows, under the 420-point limit";
  EXPECT_NEAR(list->Pos.x + list->Size.x, 397, 0.5) << "right-aligned to its button";
  const ImVec2 first_row(rows->Pos.x + 20, rows->Pos.y + 13);

  h.f.click(ImVec2(first_row.x, first_row.y + 4 * 27), draw);
  EXPECT_EQ(h.chosen, 4u);
  h.f.frame(draw);
  EXPECT_TRUE(g.OpenPopupStack.empty());
}

}  // namespace
}  // namespace vem::ui::tab_scroll
