#include "workbench/app/commands/command_targets.h"

#include <gtest/gtest.h>

namespace vem::workbench {
namespace {

using core::config::LayoutState;

TEST(LayoutCommands, PanelCommands) {
  LayoutState layout;
  layout.panel_visible = true;
  layout.panel_maximized = true;
  ASSERT_TRUE(apply_layout_command(CommandId::WorkbenchHidePanel, layout));
  EXPECT_FALSE(layout.panel_visible);
  EXPECT_FALSE(layout.panel_maximized);

  ASSERT_TRUE(apply_layout_command(CommandId::WorkbenchMaximizePanel, layout));
  EXPECT_TRUE(layout.panel_visible);
  EXPECT_TRUE(layout.panel_maximized);
  ASSERT_TRUE(apply_layout_command(CommandId::WorkbenchMaximizePanel, layout));
  EXPECT_TRUE(layout.panel_visible);
  EXPECT_FALSE(layout.panel_maximized);

  EXPECT_EQ(apply_layout_command(CommandId::WorkbenchToggleTerminal, layout)->panel_shown, false);
  EXPECT_FALSE(layout.panel_visible);
  EXPECT_EQ(apply_layout_command(CommandId::WorkbenchToggleTerminal, layout)->panel_shown, true);
}

TEST(LayoutCommands, ShowingATwiceKeepsItShownWhileTogglingHides) {
  LayoutState layout;
  apply_layout_command(CommandId::AndroidShowDevices, layout);
  apply_layout_command(CommandId::AndroidShowDevices, layout);
  EXPECT_TRUE(layout.sidebar_visible);
  EXPECT_EQ(layout.active_tool, "android");

  apply_layout_command(CommandId::TestsShow, layout);
  EXPECT_EQ(layout.active_tool, "tests");
  apply_layout_command(CommandId::TestsShow, layout);
  EXPECT_FALSE(layout.sidebar_visible);
  apply_layout_command(CommandId::GitShowGraph, layout);
  EXPECT_TRUE(layout.sidebar_visible);
  EXPECT_EQ(layout.active_tool, "git");

  const bool agents = layout.agents_visible;
  apply_layout_command(CommandId::WorkbenchToggleAgents, layout);
  EXPECT_NE(layout.agents_visible, agents);
  EXPECT_FALSE(apply_layout_command(CommandId::EditorSave, layout));
}

TEST(CommandTargets, SettingsThemesAndPages) {
  EXPECT_EQ(toggled_setting(CommandId::EditorToggleWordWrap), "editorWordWrap");
  EXPECT_EQ(toggled_setting(CommandId::EditorSave), std::nullopt);
  EXPECT_EQ(theme_of_command(CommandId::WorkbenchThemeSlopIt), ThemeId::SlopIt);
  EXPECT_EQ(settings_page_of_command(CommandId::WorkbenchKeyboardShortcuts), 2);
  EXPECT_EQ(settings_page_of_command(CommandId::AgentsExternalAccess), 3);
}

}  // namespace
}  // namespace vem::workbench
