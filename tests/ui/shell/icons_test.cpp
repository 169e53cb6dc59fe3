// Icons: path data flattened as specified, placement in a square, strokes
// that follow the size, and drawing into an ImGui draw list.

#include "ui/shell/icons.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ui/support/imgui_frame.h"

namespace vem::ui::shell {
namespace {

constexpr float kEpsilon = 1e-3f;

void expect_point(ImVec2 got, float x, float y) {
  EXPECT_NEAR(got.x, x, kEpsilon);
  EXPECT_NEAR(got.y, y, kEpsilon);
}

TEST(IconPaths, CommandsAbsoluteRelativeAndRepeatedArguments) {
  const struct {
    std::string_view data;
    std::vector<std::vector<ImVec2>> lines;
    std::vector<bool> closed;
  } cases[] = {
      {"M1 2L3 4", {{{1, 2}, {3, 4}}}, {false}},
      {"M1 2l3 4", {{{1, 2}, {4, 6}}}, {false}},
      {"M1 2 3 4 5 6", {{{1, 2}, {3, 4}, {5, 6}}}, {false}},
      {"m1 2 3 4", {{{1, 2}, {4, 6}}}, {false}},
      {"M1 1h2v3H0V0z", {{{1, 1}, {3, 1}, {3, 4}, {0, 4}, {0, 0}}}, {true}},
      {"M1-2.5.5.5", {{{1, -2.5f}, {0.5f, 0.5f}}}, {false}},
      {"M+1 -.5L+2.25+3", {{{1, -0.5f}, {2.25f, 3}}}, {false}},
      {"M0,0 L1,1 X L5 5", {{{0, 0}, {1, 1}}}, {false}},
      {"M8 11.2v.1", {{{8, 11.2f}, {8, 11.3f}}}, {false}},
      {"M1 1M2 2L3 3", {{{2, 2}, {3, 3}}}, {false}},
      {"M1 1L2", {}, {}},
      {"M4 4zl1 0", {{{4, 4}, {5, 4}}}, {false}},
  };
  for (const auto& c : cases) {
    const std::vector<Polyline> lines = flatten_path(c.data);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.data;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].points.size(), c.lines[i].size()) << c.data;
      EXPECT_EQ(lines[i].closed, c.closed[i]) << c.data;
      for (std::size_t p = 0; p < lines[i].points.size(); ++p)
        expect_point(lines[i].points[p], c.lines[i][p].x, c.lines[i][p].y);
    }
  }
}

TEST(IconPaths, CubicsBecomeEightSegmentsOnTheCurveAndSmoothOnesReflect) {
  const std::vector<Polyline> lines = flatten_path("M0 0C0 4 4 4 4 0S8 -4 8 0");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 17u);
  // The midpoint of the first curve: (2, 3).
  expect_point(lines[0].points[4], 2, 3);
  expect_point(lines[0].points[8], 4, 0);
  // The reflected control point (4, -4) makes the second curve a mirror.
  expect_point(lines[0].points[12], 6, -3);
  expect_point(lines[0].points[16], 8, 0);
}

TEST(IconPaths, RefreshArcIsTwentyOneSegmentsOnItsCircleAtAnySize) {
  for (const float size : {12.0f, 48.0f}) {
    const std::vector<Stroke> strokes = strokes_of(Icon::Refresh, ImVec2(0, 0), size);
    ASSERT_EQ(strokes.size(), 3u);
    const Stroke& arc = strokes[2];
    ASSERT_EQ(arc.points.size(), 22u) << size;
    // Every point lies on the arc's circle (radius 5.4 units).
    const float unit = size / 16.0f;
    const ImVec2 first = arc.points.front(), last = arc.points.back();
    expect_point(first, 12.9f * unit, 4.4f * unit);
    expect_point(last, 13.4f * unit, 9.0f * unit);
    // The centre lies on the perpendicular bisector of first and last at
    // distance 5.4; find it from three points and check them all.
    const ImVec2 a = arc.points[0], b = arc.points[10], c = arc.points[21];
    const float d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const float ux =
        ((a.x * a.x + a.y * a.y) * (b.y - c.y) + (b.x * b.x + b.y * b.y) * (c.y - a.y) +
         (c.x * c.x + c.y * c.y) * (a.y - b.y)) /
        d;
    const float uy =
        ((a.x * a.x + a.y * a.y) * (c.x - b.x) + (b.x * b.x + b.y * b.y) * (a.x - c.x) +
         (c.x * c.x + c.y * c.y) * (b.x - a.x)) /
        d;
    for (const ImVec2& p : arc.points)
      EXPECT_NEAR(std::hypot(p.x - ux, p.y - uy), 5.4f * unit, 2e-3f * size) << size;
  }
}

TEST(Icons, CloseIconIsPlacedCentredInItsSquare) {
  // Size 12 in a 20 by 20 rectangle: the square starts 4 points in.
  const ImVec2 origin(4, 4);
  const std::vector<Stroke> strokes = strokes_of(Icon::Close, origin, 12.0f);
  ASSERT_EQ(strokes.size(), 2u);
  ASSERT_EQ(strokes[0].points.size(), 2u);
  expect_point(strokes[0].points[0], 4 + 3.225f, 4 + 3.225f);
  expect_point(strokes[0].points[1], 4 + 8.775f, 4 + 8.775f);
  expect_point(strokes[1].points[0], 4 + 8.775f, 4 + 3.225f);
  expect_point(strokes[1].points[1], 4 + 3.225f, 4 + 8.775f);
  EXPECT_NEAR(stroke_width(12.0f), 0.975f, kEpsilon);
}

TEST(Icons, CirclesAndRoundedRectanglesScaleAndRoundTheirCorners) {
  const std::vector<Stroke> search = strokes_of(Icon::Search, ImVec2(0, 0), 32.0f);
  ASSERT_EQ(search[0].kind, Stroke::Kind::Circle);
  expect_point(search[0].centre, 14, 14);
  EXPECT_NEAR(search[0].radius, 8.6f, kEpsilon);
  const std::vector<Stroke> stop = strokes_of(Icon::Stop, ImVec2(0, 0), 16.0f);
  ASSERT_EQ(stop.size(), 1u);
  ASSERT_EQ(stop[0].kind, Stroke::Kind::Rect);
  EXPECT_EQ(stop[0].rounding, 1.0f);
  expect_point(stop[0].max, 12.2f, 12.2f);
}

TEST(Icons, EveryIconHasStrokesInsideItsGrid) {
  for (std::size_t i = 0; i < kIconCount; ++i) {
    const std::vector<Stroke> strokes = strokes_of(static_cast<Icon>(i), ImVec2(0, 0), 16.0f);
    EXPECT_FALSE(strokes.empty()) << i;
    for (const Stroke& stroke : strokes) {
      for (const ImVec2& p : stroke.points) {
        EXPECT_GE(p.x, -0.5f) << i;
        EXPECT_LE(p.x, 16.5f) << i;
        EXPECT_GE(p.y, -0.5f) << i;
        EXPECT_LE(p.y, 16.5f) << i;
      }
    }
  }
}

TEST(Icons, PaintingDrawsVerticesAndNothingInAClearColour) {
  test_support::ImGuiFrame f;
  int visible = 0, clear = 0;
  f.frame([&] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const int before = list->VtxBuffer.Size;
    paint(list, ImVec2(0, 0), ImVec2(20, 20), Icon::Settings, IM_COL32(255, 255, 255, 255), 14.0f);
    visible = list->VtxBuffer.Size - before;
    const int middle = list->VtxBuffer.Size;
    paint(list, ImVec2(0, 0), ImVec2(20, 20), Icon::Settings, IM_COL32(255, 255, 255, 0), 14.0f);
    clear = list->VtxBuffer.Size - middle;
  });
  EXPECT_GT(visible, 0);
  EXPECT_EQ(clear, 0);
}

}  // namespace
}  // namespace vem::ui::shell
