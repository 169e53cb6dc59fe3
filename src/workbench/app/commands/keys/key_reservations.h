#pragma once

// Chords that can never be bound: the desktop's own shortcuts and the
// standard editing keys; and the chords the code editor uses itself, which a
// binding may take only when the user confirms.

#include <cstdint>
#include <optional>
#include <string_view>

#include "workbench/app/commands/keys/assign_error.h"
#include "workbench/app/commands/keys/chord.h"

namespace vem::workbench {

enum class KeyPlatform : std::uint8_t { Linux = 0, MacOs = 1, Windows = 2 };

// What the desktop uses the chord for ("closing the window"), or nothing.
std::optional<std::string_view> system_use(const Chord& chord, KeyPlatform platform);
// The code editor's action on the chord ("Completion"), or nothing.
std::optional<std::string_view> editor_use(const Chord& chord, KeyPlatform platform);

// Nothing when the chord may be bound: it needs Ctrl or Alt (a function key
// needs neither), must not be the desktop's, nor Copy, Cut, Paste, Select All,
// Undo or Redo.
std::optional<AssignError> check_bindable(const Chord& chord, KeyPlatform platform);

}  // namespace vem::workbench
