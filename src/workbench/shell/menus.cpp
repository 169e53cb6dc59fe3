#include "workbench/shell/menus.h"

#include <algorithm>

#include "core/workspace/canonical_path.h"
#include "workbench/shell/shell_texts.h"

namespace vem::workbench::shell {
namespace {

MenuRow separator() {
  return MenuRow{MenuRow::Kind::Separator, {}, {}, false, std::nullopt};
}

MenuRow heading(std::string text) {
  return MenuRow{MenuRow::Kind::Heading, std::move(text), {}, false, std::nullopt};
}

}  // namespace

MenuRow command_row(CommandId command, std::string label, bool enabled, const Keymap& keymap,
                    const CanRun& can_run) {
  return MenuRow{MenuRow::Kind::Item, std::move(label), chord_text(keymap, command),
                 enabled && can_run(command), act::Command{command}};
}

std::vector<MenuRow> main_menu_rows(const MenuFacts& facts, const Keymap& keymap,
                                    const CanRun& can_run) {
  const auto row = [&](CommandId command, const char* label, bool enabled = true) {
    return command_row(command, label, enabled, keymap, can_run);
  };
  return {
      row(CommandId::WorkbenchNewProject, "New Project\u2026"),
      row(CommandId::WorkbenchOpenProject, "Open\u2026"),
      row(CommandId::WorkbenchCloneRepository, "Clone Repository\u2026"),
      row(CommandId::EditorSave, "Save"),
      row(CommandId::EditorSaveAll, "Save All", facts.open_documents > 0),
      separator(),
      row(CommandId::TerminalNew, "New Terminal"),
      row(CommandId::ClaudeNew, "New Claude Code Session"),
      row(CommandId::ClaudeContinue, "Continue Last Claude Session"),
      row(CommandId::TerminalNewWithEnvironmentProfile,
          "New Terminal with Environment Profile\u2026"),
      row(CommandId::ClaudeResumeById, "Resume Claude Session by ID\u2026"),
      row(CommandId::EnvironmentManageProfiles, "Environment Profiles\u2026"),
      separator(),
      row(CommandId::WorkbenchToggleProject, "Toggle Project"),
      row(CommandId::EditorToggleMinimap, facts.minimap ? "Hide Minimap" : "Show Minimap"),
      row(CommandId::WorkbenchToggleTerminal, "Toggle Terminal"),
      row(CommandId::WorkbenchMaximizePanel, "Maximize Terminal"),
      row(CommandId::WorkbenchCommandPalette, "Command Palette\u2026"),
      row(CommandId::WorkbenchSettings, "Settings"),
      row(CommandId::WorkbenchKeyboardShortcuts, "Keyboard Shortcuts\u2026"),
      row(CommandId::WorkbenchCheckForUpdates, "Check for Updates\u2026"),
      row(CommandId::WorkbenchAbout, "About vemi"),
      separator(),
      row(CommandId::WorkbenchCloseProject, "Close Project", facts.project_open),
      row(CommandId::WorkbenchQuit, "Quit"),
  };
}

std::vector<MenuRow> project_menu_rows(const MenuFacts& facts, const Keymap& keymap,
                                       const CanRun& can_run) {
  const auto row = [&](CommandId command, const char* label, bool enabled = true) {
    return command_row(command, label, enabled, keymap, can_run);
  };
  std::vector<MenuRow> rows = {
      row(CommandId::WorkbenchNewProject, "New Project\u2026"),
      row(CommandId::WorkbenchOpenProject, "Open\u2026"),
      row(CommandId::WorkbenchCloneRepository, "Clone Repository\u2026"),
      row(CommandId::WorkbenchRenameProject, "Rename Project\u2026", facts.project_open),
      row(CommandId::WorkbenchCloseProject, "Close Project", facts.project_open),
  };
  const bool others = std::any_of(facts.windows.begin(), facts.windows.end(),
                                  [&](const auto& entry) { return entry.first != facts.window; });
  if (others) {
    rows.push_back(separator());
    rows.push_back(heading("Windows"));
    for (const auto& [id, folder] : facts.windows) {
      if (id == facts.window) continue;
      std::string label = folder ? project_label(facts.recent, core::workspace::path_text(*folder))
                                 : std::string("Welcome");
      rows.push_back(
          MenuRow{MenuRow::Kind::Item, std::move(label), {}, true, act::FocusWindow{id}});
    }
    rows.push_back(row(CommandId::WindowNextProject, "Next Project Window"));
  }
  const std::vector<std::string> candidates = recent_candidates(facts.windows, facts.recent);
  if (!candidates.empty()) {
    rows.push_back(separator());
    rows.push_back(heading("Recent"));
    for (const std::string& path : candidates) {
      rows.push_back(MenuRow{MenuRow::Kind::Item,
                             project_label(facts.recent, path),
                             {},
                             path != facts.project_root,
                             act::OpenProject{path}});
    }
  }
  return rows;
}

}  // namespace vem::workbench::shell
