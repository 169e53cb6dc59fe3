#pragma once

// Why a chord cannot be added to a command on the key bindings page.

#include <optional>
#include <string>
#include <string_view>

#include "workbench/app/commands/command_id.h"

namespace vem::workbench {

// Why a chord cannot simply be added to a command.
struct Conflict {
  // Another command of the same scope holds the chord in the effective keymap.
  std::optional<CommandId> command;
  // Else: the code editor itself uses the chord for this action.
  std::string_view editor_action;

  static Conflict with_command(CommandId other) { return Conflict{other, {}}; }
  static Conflict with_editor(std::string_view action) { return Conflict{std::nullopt, action}; }

  // "Find (Search)" for a command (its title without the trailing "…" and its
  // category), "the editor's Completion" for an editor action.
  std::string describe() const;

  friend bool operator==(const Conflict&, const Conflict&) = default;
};

struct AssignError {
  enum class Kind {
    NeedsModifier,   // neither Ctrl nor Alt, and no function key
    SystemShortcut,  // the desktop uses it: `use` says for what
    StandardEdit,    // Copy, Cut, Paste, Select All, Undo or Redo: `use`
    Conflict,        // `conflict`
  };
  Kind kind = Kind::NeedsModifier;
  std::string_view use;
  workbench::Conflict conflict;

  friend bool operator==(const AssignError&, const AssignError&) = default;
};

}  // namespace vem::workbench
