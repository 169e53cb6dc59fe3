#pragma once

// The command table: every user action that can be named, bound to a key,
// listed in the command palette or put in a menu, as one static read-only
// array compiled into the program. Nothing adds, removes or edits commands at
// run time; every other part names a command by its CommandId and reads the
// rest from here.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "workbench/app/commands/category.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/requires.h"

namespace vem::workbench {

// Shortcut flags of a row, read by the window's shortcut handling.
enum ShortcutFlag : std::uint8_t {
  // The chord is taken even while a terminal has the keyboard focus.
  kGlobal = 1U << 0,
  // A held key runs the command again; for others the repeat is swallowed.
  kRepeats = 1U << 1,
  // The chord is taken only while a program is being debugged.
  kDebuggerKey = 1U << 2,
  // The chord belongs to the Project Explorer: looked up first while the
  // explorer tree has the focus and skipped elsewhere.
  kExplorerScoped = 1U << 3,
};

struct CommandInfo {
  CommandId command;
  // The precondition class (`requires` is a keyword of the language).
  Requires precondition;
  Category category;
  // "area.camelCaseVerbPhrase"; the key of keymap.json and command-history.json.
  std::string_view id;
  std::string_view title;
  // One sentence ending with a period, or empty.
  std::string_view description;
  // Extra lower-case words for the palette (may hold spaces).
  std::initializer_list<std::string_view> search_words;
  // In chord text form, as stored; parsed by Chord::parse.
  std::optional<std::string_view> default_chord;
  std::uint8_t shortcut = 0;

  bool global() const { return (shortcut & kGlobal) != 0; }
  bool repeats() const { return (shortcut & kRepeats) != 0; }
  bool debugger_key() const { return (shortcut & kDebuggerKey) != 0; }
  bool explorer_scoped() const { return (shortcut & kExplorerScoped) != 0; }
};

// The rows in their fixed order: the palette, the key bindings page and the
// default keymap iterate them in this order.
extern const std::array<CommandInfo, kCommandCount> kCommands;

// The row of a command: the first whose `command` equals it, else the first
// row of the table (never absent).
const CommandInfo& info(CommandId command);

// The command whose id text equals the text exactly.
std::optional<CommandId> find_command(std::string_view id);

}  // namespace vem::workbench
