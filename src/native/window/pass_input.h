#pragma once

// The host's window events as the shell routes them: each SDL event of a pass
// becomes one entry of the pass's event list, in the same order, so the host
// can hand the toolkit exactly the events the routing left.

#include <SDL.h>

#include "workbench/shell/pass_events.h"

namespace vem::native::window {

// The chord key of a key's position, named as on a US layout.
std::optional<workbench::ChordKey> physical_key(SDL_Scancode scancode);

workbench::shell::PassEvent pass_event(const SDL_Event& event);

}  // namespace vem::native::window
