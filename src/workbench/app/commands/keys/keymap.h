#pragma once

// Which command a key chord runs: the default chords of the command table,
// overlaid by the user's keymap.json. Each window holds its own Keymap and
// rebuilds it when the shared user keymap's revision moves.

#include <optional>
#include <string>
#include <vector>

#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/chord.h"

namespace vem::workbench {

class UserKeymap;

struct Binding {
  Chord chord;
  CommandId command;

  friend bool operator==(const Binding&, const Binding&) = default;
};

// True when both commands are explorer-only or both are not: a chord may be
// bound once per scope without conflict.
bool same_scope(CommandId a, CommandId b);

// The command's chord text from the table, parsed (nothing when absent or
// refused); editor.reformat also gets "Ctrl+Shift+I".
std::vector<Chord> default_chords(CommandId command);

struct UserOverlay;

class Keymap {
 public:
  // The default keymap: every command's default chords in table order. A chord
  // text of the table that does not parse is logged as an error when the
  // default keymap is first built.
  static Keymap defaults();

  // The defaults overlaid by the user's entries in ascending id order; the
  // problem texts name each entry that could not be used fully.
  static UserOverlay with_user(const UserKeymap& user);

  // Every chord paired with the command, in list order (duplicates kept).
  std::vector<Chord> chords_for(CommandId command) const;

  // What the chord runs while the Project Explorer has the keyboard: the first
  // explorer-only pair, else the first other pair.
  std::optional<CommandId> lookup_in_explorer(const Chord& chord) const;
  // What the chord runs anywhere else: the first pair whose command is not
  // explorer-only.
  std::optional<CommandId> lookup(const Chord& chord) const;

  // Earlier pairs win wherever a chord is looked up.
  const std::vector<Binding>& bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
};

struct UserOverlay {
  Keymap keymap;
  std::vector<std::string> problems;
};

}  // namespace vem::workbench
