#include "workbench/app/commands/command_targets.h"

#include "workbench/app/commands/layout/tool.h"

namespace vem::workbench {

std::optional<LayoutEffect> apply_layout_command(CommandId command,
                                                 core::config::LayoutState& layout) {
  using C = CommandId;
  switch (command) {
    case C::WorkbenchToggleProject:
      toggle_tool(layout, Tool::Project);
      return LayoutEffect{};
    case C::WorkbenchToggleSearch:
      toggle_tool(layout, Tool::Search);
      return LayoutEffect{};
    case C::WorkbenchToggleGit:
      toggle_tool(layout, Tool::Git);
      return LayoutEffect{};
    case C::WorkbenchToggleGitHub:
      toggle_tool(layout, Tool::GitHub);
      return LayoutEffect{};
    case C::WorkbenchToggleClaude:
      toggle_tool(layout, Tool::Claude);
      return LayoutEffect{};
    case C::TestsShow:
      toggle_tool(layout, Tool::Tests);
      return LayoutEffect{};
    case C::WorkbenchToggleAgents:
      layout.agents_visible = !layout.agents_visible;
      return LayoutEffect{};
    case C::WorkbenchToggleTerminal:
      layout.panel_visible = !layout.panel_visible;
      return LayoutEffect{layout.panel_visible};
    case C::WorkbenchHidePanel:
      layout.panel_visible = false;
      layout.panel_maximized = false;
      return LayoutEffect{};
    case C::WorkbenchMaximizePanel:
      layout.panel_maximized = !layout.panel_maximized;
      layout.panel_visible = true;
      return LayoutEffect{};
    case C::AndroidShowDevices:
      show_tool(layout, Tool::Android);
      return LayoutEffect{};
    case C::GitShowHistory:
    case C::GitShowGraph:
    case C::GitCreateStash:
    case C::GitOpenConflicts:
      show_tool(layout, Tool::Git);
      return LayoutEffect{};
    case C::GithubOpenPullRequests:
    case C::GithubOpenMyReviews:
    case C::GithubOpenIssues:
      show_tool(layout, Tool::GitHub);
      return LayoutEffect{};
    case C::ClaudeShowSharedContext:
    case C::ClaudeShowIdeConnection:
      show_tool(layout, Tool::Claude);
      return LayoutEffect{};
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> toggled_setting(CommandId command) {
  switch (command) {
    case CommandId::EditorToggleSemanticHighlighting:
      return "semanticHighlighting";
    case CommandId::EditorToggleInlayHints:
      return "inlayHints";
    case CommandId::EditorToggleCodeLens:
      return "codeLens";
    case CommandId::EditorToggleMinimap:
      return "editorMinimap";
    case CommandId::EditorToggleWordWrap:
      return "editorWordWrap";
    default:
      return std::nullopt;
  }
}

std::optional<ThemeId> theme_of_command(CommandId command) {
  switch (command) {
    case CommandId::WorkbenchThemeHighContrastDark:
      return ThemeId::HighContrastDark;
    case CommandId::WorkbenchThemeDark:
      return ThemeId::Dark;
    case CommandId::WorkbenchThemeLight:
      return ThemeId::Light;
    case CommandId::WorkbenchThemeSlopIt:
      return ThemeId::SlopIt;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> settings_page_of_command(CommandId command) {
  switch (command) {
    case CommandId::WorkbenchSettings:
      return 0;
    case CommandId::WorkbenchKeyboardShortcuts:
      return 2;
    case CommandId::AgentsExternalAccess:
      return 3;
    default:
      return std::nullopt;
  }
}

}  // namespace vem::workbench
