#pragma once

// The user's key bindings as keymap.json holds them (command id to a chord
// text, a list of chord texts, or null), and the edits the key bindings page
// makes on a working copy: adding a chord with its conflict rules, removing
// one, restoring defaults. The effective keymap of a UserKeymap is always
// Keymap::with_user of it. Nothing here writes the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_store.h"
#include "core/json/value.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/assign_error.h"
#include "workbench/app/commands/keys/chord.h"
#include "workbench/app/commands/keys/key_reservations.h"
#include "workbench/app/commands/keys/keymap.h"

namespace vem::workbench {

// A value owned by its user; the effective keymap it gives is kept until the
// next edit, so a copy must not be read from two threads at once.
class UserKeymap {
 public:
  UserKeymap() = default;
  explicit UserKeymap(core::config::KeymapEntries entries) : entries_(std::move(entries)) {}

  const core::config::KeymapEntries& entries() const { return entries_; }

  // The command's effective chords: Keymap::with_user of this map.
  std::vector<Chord> chords(CommandId command) const;
  // True when the map names the command (whatever the value), or its effective
  // chords differ from its default chords.
  bool is_modified(CommandId command) const;

  // Makes the list the command's chords: the member is removed when the list
  // equals the defaults and removal gives them back; otherwise it becomes
  // null, one display text or an array of display texts.
  void write(CommandId command, const std::vector<Chord>& chords);
  // Adds the chord to the command after the reserved-chord and conflict checks;
  // with `force` a conflicting command of the same scope loses the chord.
  std::optional<AssignError> assign(CommandId command, const Chord& chord, bool force,
                                    KeyPlatform platform);
  // Removes every chord equal to this one from the command's effective chords.
  void remove(CommandId command, const Chord& chord);
  // Removes the members of every command of the table; other members stay.
  void restore_all();
  // The (chord, other command) pairs that restoring the command's defaults
  // would take a chord from.
  std::vector<Binding> restore_conflicts(CommandId command) const;
  std::optional<Conflict> conflict(CommandId command, const Chord& chord,
                                   KeyPlatform platform) const;

  // The same members with the same values.
  friend bool operator==(const UserKeymap& a, const UserKeymap& b) {
    return a.entries_ == b.entries_;
  }

 private:
  // Keymap::with_user of the members, built at the first ask after an edit.
  const Keymap& effective() const;
  void changed() { effective_.reset(); }

  core::config::KeymapEntries entries_;
  mutable std::optional<Keymap> effective_;
};

// The merge of one window's finished edit into keymap.json as read afresh:
// for every id of before or after in ascending order, an unchanged member
// leaves the base alone, a changed or new one is set from after, and one that
// after lacks is removed. Bindings another window saved meanwhile survive.
// The shared state calls it between reading and writing the file.
core::config::KeymapEntries merge_user_keymap(core::config::KeymapEntries base,
                                              const core::config::KeymapEntries& before,
                                              const core::config::KeymapEntries& after);

}  // namespace vem::workbench
