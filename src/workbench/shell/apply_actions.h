#pragma once

// Carries out a frame's shell actions after the drawing, in push order, each
// by one call on the Workbench, the shared state or the shell's targets.
// Nothing here fails towards the shell: every operation reports its own
// problems inside the Workbench (toasts, dialogs, form errors).

#include <vector>

#include "workbench/shell/action.h"
#include "workbench/shell/key_routing.h"
#include "workbench/shell/shell_targets.h"

namespace vem::workbench::shell {

void apply_action(const Action& action, Workbench& workbench, ShellTargets& targets,
                  Platform& platform, Instant now);

// Takes the list out of `actions` (leaving it empty) and applies each.
void apply_actions(std::vector<Action>& actions, Workbench& workbench, ShellTargets& targets,
                   Platform& platform, Instant now);

// The editor closes that the keyboard routing recorded.
void apply_routing_closes(const Routing& routing, Workbench& workbench, ShellTargets& targets);

}  // namespace vem::workbench::shell
