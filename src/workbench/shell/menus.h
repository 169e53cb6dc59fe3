#pragma once

// The contents of the toolbar's main menu and project menu as rows: every
// entry in order with its shortcut text (the first binding of its command in
// the user's keymap), whether it is enabled (the caller's condition, then the
// command table's enablement), and the action a click pushes; separators and
// section headings between them. The view only draws the rows.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config/app_state.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/app/shared.h"
#include "workbench/shell/action.h"

namespace vem::workbench::shell {

struct MenuRow {
  enum class Kind { Item, Separator, Heading };
  Kind kind = Kind::Item;
  std::string label;
  std::string shortcut;
  bool enabled = true;
  std::optional<Action> action;  // what a click pushes
};

struct MenuFacts {
  bool project_open = false;
  std::size_t open_documents = 0;
  bool minimap = false;
  app::WindowId window;
  std::optional<std::string> project_root;
  std::vector<app::WindowEntry> windows;
  std::vector<core::config::RecentProject> recent;
};

// Whether the command table lets the command run now.
using CanRun = std::function<bool(CommandId)>;

// A command's entry: enabled when `enabled` is set and the command may run
// (the command table is not asked otherwise).
MenuRow command_row(CommandId command, std::string label, bool enabled, const Keymap& keymap,
                    const CanRun& can_run);

std::vector<MenuRow> main_menu_rows(const MenuFacts& facts, const Keymap& keymap,
                                    const CanRun& can_run);
std::vector<MenuRow> project_menu_rows(const MenuFacts& facts, const Keymap& keymap,
                                       const CanRun& can_run);

}  // namespace vem::workbench::shell
