#pragma once

// The chord key of a GUI toolkit key, for matching the window's shortcuts and
// for recording a chord on the key bindings page. Keys without a chord key
// (Copy, Paste, the keypad, F25 and above, media keys) give none.

#include <optional>

#include <imgui.h>

#include "workbench/app/commands/keys/chord.h"

namespace vem::ui::shell::keys {

std::optional<workbench::ChordKey> key(ImGuiKey key);

}  // namespace vem::ui::shell::keys
