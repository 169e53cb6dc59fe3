#pragma once

#include "workbench/session/platform.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::forms {

// Asks the desktop for a parent folder for the open New Project, Clone or
// New Worktree form; the choice comes back as a ParentPicked message for that
// very form. With any other form, or none, nothing happens.
void browse_form_folder(session::Workbench& window, session::Platform& platform);

}  // namespace vem::workbench::forms
