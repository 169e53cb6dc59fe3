#pragma once

#include "workbench/session/workbench.h"

namespace vem::workbench::forms {

// The form's Cancel (its button, or Escape): a form whose file operation,
// project creation or commit runs stays open; a running clone is asked to
// stop (its form stays, showing that it stops); every other form closes, the
// device forms even while their operation runs.
void cancel_form(session::Workbench& window);

}  // namespace vem::workbench::forms
