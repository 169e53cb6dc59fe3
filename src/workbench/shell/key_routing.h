#pragma once

// The keyboard of one window pass, routed before any widget reads it: the
// topmost open modal layer owns the keyboard; with none open (and no settings
// page) the window's shortcuts take their chords. Routing only edits the
// pass's event list and records what is to happen; nothing of the window's
// state changes here. Closing an editor may ask a question, so those closes
// are recorded too and carried out with the frame's actions.

#include <optional>
#include <vector>

#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/app/commands/keys/shortcut_match.h"
#include "workbench/shell/action.h"
#include "workbench/shell/open_layers.h"
#include "workbench/shell/pass_events.h"

namespace vem::workbench::shell {

struct Routing {
  std::vector<Action> actions;
  // Escape closed the About and updates pages, or the settings page.
  bool close_pages = false;
  bool close_settings = false;
  // Escape asked the run configuration or environment profile editor to
  // close (which asks first when it holds unsaved changes).
  bool close_run_editor = false;
  bool close_env_editor = false;
};

// The window's shortcuts: removes each key press that runs a command (and the
// first text event after it), and each swallowed repeat; the commands taken,
// in event order. Releases always stay.
std::vector<CommandId> take_shortcuts(PassEvents& pass, const Keymap& keymap,
                                      const ShortcutContext& context);

// The toolbar's command search box has the keyboard: every text event is
// taken and joined, every Enter without modifiers is taken. The palette opens
// with the text when it holds more than white space, else empty on Enter.
std::optional<Action> take_search_box_input(PassEvents& pass);

// The whole routing of the pass for the open layers.
Routing route_keys(PassEvents& pass, const OpenLayers& layers, const Keymap& keymap,
                   const ShortcutContext& context);

}  // namespace vem::workbench::shell
