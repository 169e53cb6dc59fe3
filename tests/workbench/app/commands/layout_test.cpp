#include <gtest/gtest.h>

#include "workbench/app/commands/layout/regions.h"
#include "workbench/app/commands/layout/theme_id.h"
#include "workbench/app/commands/layout/tool.h"

namespace vem::workbench {
namespace {

using core::config::LayoutState;

Region at(float x, float y, float w, float h) {
  return Region{x, y, w, h, true};
}

LayoutState layout(bool sidebar, std::uint32_t sidebar_width, bool panel,
                   std::uint32_t panel_height, bool agents, std::uint32_t agents_width) {
  LayoutState state;
  state.sidebar_visible = sidebar;
  state.sidebar_width = sidebar_width;
  state.panel_visible = panel;
  state.panel_height = panel_height;
  state.agents_visible = agents;
  state.agents_width = agents_width;
  return state;
}

TEST(Regions, EveryRegionOfAFullWindow) {
  const Regions r = regions(layout(true, 300, true, 250, true, 400), 1200, 800);
  EXPECT_EQ(r.top_bar, at(0, 0, 1200, 38));
  EXPECT_EQ(r.status_bar, at(0, 775, 1200, 25));
  EXPECT_EQ(r.activity_bar, at(0, 38, 40, 737));
  EXPECT_EQ(r.panel, at(40, 525, 1160, 250));
  EXPECT_EQ(r.panel_splitter, at(40, 522.5, 1160, 5));
  EXPECT_EQ(r.sidebar, at(40, 38, 300, 487));
  EXPECT_EQ(r.sidebar_splitter, at(337.5, 38, 5, 487));
  EXPECT_EQ(r.agents, at(800, 38, 400, 487));
  EXPECT_EQ(r.agents_splitter, at(797.5, 38, 5, 487));
  EXPECT_EQ(r.editor, at(340, 38, 460, 487));
}

TEST(Regions, WantedSizesAreClampedButNeverChanged) {
  const LayoutState narrow = layout(true, 50, false, 0, false, 0);
  EXPECT_EQ(regions(narrow, 1200, 800).sidebar.width, 160);
  EXPECT_EQ(regions(layout(true, 5000, false, 0, false, 0), 1600, 800).sidebar.width, 900);
  EXPECT_EQ(narrow.sidebar_width, 50U);

  // R = 500 leaves the agents column 200 < 220: not shown, the editor keeps it.
  const Regions small = regions(layout(true, 160, false, 0, true, 400), 700, 600);
  EXPECT_FALSE(small.agents.shown);
  EXPECT_FALSE(small.agents_splitter.shown);
  EXPECT_EQ(small.editor, at(200, 38, 500, 537));
  EXPECT_FALSE(small.panel.shown);
  EXPECT_FALSE(small.panel_splitter.shown);

  // The panel keeps at least 80 and leaves 120 above it when there is room.
  EXPECT_EQ(regions(layout(false, 0, true, 10, false, 0), 800, 600).panel.height, 80);
  EXPECT_EQ(regions(layout(false, 0, true, 5000, false, 0), 800, 600).panel.height, 537 - 120);
}

TEST(Regions, AMaximizedPanelHidesTheRestAndUnmaximizingBringsItBack) {
  LayoutState state = layout(true, 300, true, 250, true, 400);
  state.panel_maximized = true;
  const Regions maximized = regions(state, 1200, 800);
  EXPECT_EQ(maximized.panel, at(40, 38, 1160, 737));
  EXPECT_FALSE(maximized.panel_splitter.shown);
  EXPECT_FALSE(maximized.sidebar.shown);
  EXPECT_FALSE(maximized.editor.shown);
  EXPECT_FALSE(maximized.agents.shown);
  state.panel_maximized = false;
  EXPECT_EQ(regions(state, 1200, 800).editor, at(340, 38, 460, 487));
}

TEST(Regions, AWindowShorterThanItsBars) {
  const Regions r = regions(layout(false, 0, false, 0, false, 0), 300, 50);
  EXPECT_EQ(r.status_bar, at(0, 38, 300, 25));
  EXPECT_EQ(r.activity_bar.height, 0);
  EXPECT_EQ(r.editor, at(40, 38, 260, 0));
  const Regions tiny = regions(layout(true, 300, true, 250, true, 400), 10, 10);
  EXPECT_EQ(tiny.editor.width, 0);
  EXPECT_EQ(tiny.editor.height, 0);
}

TEST(Tools, ToggleAndShow) {
  LayoutState state;
  state.active_tool = "git";
  state.sidebar_visible = true;
  toggle_tool(state, Tool::Git);
  EXPECT_FALSE(state.sidebar_visible);
  EXPECT_EQ(state.active_tool, "git");
  toggle_tool(state, Tool::Git);
  EXPECT_TRUE(state.sidebar_visible);
  toggle_tool(state, Tool::Tests);
  EXPECT_TRUE(state.sidebar_visible);
  EXPECT_EQ(state.active_tool, "tests");

  state.active_tool = "nonsense";
  toggle_tool(state, Tool::Project);
  EXPECT_FALSE(state.sidebar_visible);
  show_tool(state, Tool::Android);
  show_tool(state, Tool::Android);
  EXPECT_TRUE(state.sidebar_visible);
  EXPECT_EQ(state.active_tool, "android");

  EXPECT_EQ(parse_tool("github"), Tool::GitHub);
  EXPECT_EQ(parse_tool("Project"), std::nullopt);
  EXPECT_EQ(tool_key(Tool::Claude), "claude");
}

TEST(Themes, KeysParseAfterTrimmingOnly) {
  EXPECT_EQ(theme_from_key(" dark "), ThemeId::Dark);
  EXPECT_EQ(theme_from_key("Dark"), std::nullopt);
  EXPECT_EQ(theme_from_key("slop-it"), ThemeId::SlopIt);
  EXPECT_EQ(theme_key(ThemeId::HighContrastDark), "high-contrast-dark");
}

}  // namespace
}  // namespace vem::workbench
