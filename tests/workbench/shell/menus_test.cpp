#include "workbench/shell/menus.h"

#include <gtest/gtest.h>

#include "workbench/app/commands/enablement.h"
#include "workbench/app/commands/keys/user_keymap.h"

namespace vem::workbench::shell {
namespace {

namespace cfg = core::config;

const MenuRow* find(const std::vector<MenuRow>& rows, std::string_view label) {
  for (const MenuRow& row : rows) {
    if (row.kind == MenuRow::Kind::Item && row.label == label) return &row;
  }
  return nullptr;
}

// The command table's own decision for a window with or without a project.
class NoChecks final : public CommandChecks {
 public:
  std::optional<std::string> task_refusal(const std::string&, TaskAction) const override {
    return std::nullopt;
  }
  std::optional<std::string> android_refusal(CommandId) const override { return std::nullopt; }
  std::optional<std::string> share_refusal(ShareKind) const override { return std::nullopt; }
  std::optional<std::string> git_refusal(CommandId) const override { return std::nullopt; }
  std::optional<std::string> explorer_refusal(CommandId) const override { return std::nullopt; }
};

CanRun table(bool project_open) {
  return [project_open](CommandId command) {
    CommandFacts facts;
    facts.project_open = project_open;
    return !command_state(command, facts, NoChecks{}).has_value();
  };
}

TEST(Menus, EntriesAreEnabledByTheCallerThenByTheCommandTable) {
  MenuFacts facts;
  const Keymap keymap = Keymap::defaults();
  struct Case {
    const char* label;
    bool project_open;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {"Save All", true, false},  // no document open, whatever the command says
      {"Close Project", false, false},
      {"Close Project", true, true},
      {"Open\u2026", false, true},
      {"New Project\u2026", false, true},
      {"Clone Repository\u2026", false, true},
  };
  for (const Case& c : cases) {
    facts.project_open = c.project_open;
    const std::vector<MenuRow> rows = main_menu_rows(facts, keymap, table(c.project_open));
    const MenuRow* row = find(rows, c.label);
    ASSERT_NE(row, nullptr) << c.label;
    EXPECT_EQ(row->enabled, c.enabled) << c.label << " project " << c.project_open;
  }
  // A command the table refuses is disabled although the caller allows it.
  const std::vector<MenuRow> refused = main_menu_rows(
      facts, keymap, [](CommandId command) { return command != CommandId::EditorSave; });
  EXPECT_FALSE(find(refused, "Save")->enabled);

  facts.project_open = false;
  const std::vector<MenuRow> project = project_menu_rows(facts, keymap, table(false));
  EXPECT_FALSE(find(project, "Rename Project\u2026")->enabled);
  EXPECT_FALSE(find(project, "Close Project")->enabled);
  EXPECT_TRUE(find(project, "Open\u2026")->enabled);
}

TEST(Menus, ShortcutsFollowTheKeymapAndTheMinimapLabelTheSetting) {
  MenuFacts facts;
  facts.minimap = true;
  UserKeymap user;
  user.write(CommandId::EditorSave, {Chord{ChordKey::function(3), false, true, false}});
  user.write(CommandId::WorkbenchQuit, {});
  const Keymap keymap = Keymap::with_user(user).keymap;
  const std::vector<MenuRow> rows = main_menu_rows(facts, keymap, table(true));
  EXPECT_EQ(find(rows, "Save")->shortcut, "Alt+F3");
  EXPECT_EQ(find(rows, "Quit")->shortcut, "");
  EXPECT_EQ(find(rows, "Command Palette\u2026")->shortcut, "Ctrl+Shift+P");
  ASSERT_NE(find(rows, "Hide Minimap"), nullptr);
  facts.minimap = false;
  const std::vector<MenuRow> off = main_menu_rows(facts, keymap, table(true));
  ASSERT_NE(find(off, "Show Minimap"), nullptr);
  EXPECT_EQ(find(off, "Show Minimap")->action,
            Action{act::Command{CommandId::EditorToggleMinimap}});
}

TEST(Menus, WindowsAndRecentSections) {
  MenuFacts facts;
  facts.window = app::WindowId{1};
  facts.windows = {{app::WindowId{1}, std::filesystem::path("/p/0")}};
  for (int i = 0; i < 3; ++i)
    facts.recent.push_back(cfg::RecentProject{"/p/" + std::to_string(i), {}, 0, {}});
  const Keymap keymap = Keymap::defaults();
  std::vector<MenuRow> rows = project_menu_rows(facts, keymap, table(true));
  EXPECT_EQ(find(rows, "Next Project Window"), nullptr) << "a single window lists no windows";
  ASSERT_NE(find(rows, "1 \u2014 /p/1"), nullptr);
  EXPECT_EQ(find(rows, "0 \u2014 /p/0"), nullptr) << "an open project is not recent";
  EXPECT_EQ(find(rows, "1 \u2014 /p/1")->action, Action{act::OpenProject{"/p/1"}});

  facts.windows.push_back({app::WindowId{2}, std::nullopt});
  rows = project_menu_rows(facts, keymap, table(true));
  const MenuRow* welcome = find(rows, "Welcome");
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->action, Action{act::FocusWindow{app::WindowId{2}}});
  EXPECT_EQ(find(rows, "Next Project Window")->shortcut, "Ctrl+Alt+]");

  facts.recent.clear();
  facts.windows.pop_back();
  rows = project_menu_rows(facts, keymap, table(true));
  EXPECT_EQ(rows.size(), 5u) << "no Recent section without candidates";
}

}  // namespace
}  // namespace vem::workbench::shell
