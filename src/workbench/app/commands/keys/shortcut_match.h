#pragma once

// The decision for one key press of a frame against the window's keymap,
// apart from the GUI toolkit: the window shell translates the toolkit's keys
// into chord keys (its physical key, named as on a US layout, and its logical
// key) and carries out the outcome.

#include <optional>

#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/chord.h"
#include "workbench/app/commands/keys/keymap.h"

namespace vem::workbench {

struct KeyPress {
  // The chord key of the key's position, when the toolkit names one that maps.
  std::optional<ChordKey> physical;
  // The chord key of the key's character on the user's layout, when it maps.
  std::optional<ChordKey> logical;
  bool ctrl = false;  // the platform's command modifier
  bool alt = false;
  bool shift = false;
  bool repeat = false;  // an automatic repeat of a held key
};

struct ShortcutContext {
  bool terminal_focused = false;
  bool explorer_focused = false;
  bool debugging = false;
};

struct ShortcutDecision {
  enum class Outcome {
    Pass,     // the event stays for the focused widget
    Swallow,  // the event is removed and no command runs (a repeat)
    Run,      // the event is removed and `command` runs
  };
  Outcome outcome = Outcome::Pass;
  std::optional<CommandId> command;

  friend bool operator==(const ShortcutDecision&, const ShortcutDecision&) = default;
};

// The chord of a key press: its physical key first, so that bindings follow
// key positions on every layout; its logical key when it has no usable
// physical one. None when neither maps.
std::optional<Chord> chord_of(const KeyPress& press);

// A terminal with the focus gets every key but those of global commands; the
// explorer tree looks explorer-only commands up first; commands for the
// debugger take their keys only while debugging; a repeat runs only commands
// that repeat and is swallowed for the others. Both Swallow and Run mean the
// next text event of the frame is dropped as well.
ShortcutDecision match_shortcut(const Keymap& keymap, const KeyPress& press,
                                const ShortcutContext& context);

}  // namespace vem::workbench
