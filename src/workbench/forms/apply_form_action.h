#pragma once

// The forms controller: carries out one action of the open form after the
// frame that raised it. Actions that need a subsystem which is missing from
// `services` are logged and dropped, leaving the form as it is.

#include "workbench/forms/form_action.h"
#include "workbench/forms/form_seams.h"
#include "workbench/session/platform.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::forms {

void apply_form_action(session::Workbench& window, const FormAction& action,
                       const FormServices& services, session::Platform& platform,
                       session::Instant now);

// After a click on the commit form's amend box: turning amend on over a blank
// message fills in the last commit's message; turning it off while that
// message is still unchanged empties it again; any other message stays.
void commit_amend_changed(session::Workbench& window);

}  // namespace vem::workbench::forms
