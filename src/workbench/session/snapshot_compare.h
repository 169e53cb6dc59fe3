#pragma once

// Whether a snapshot of the view state differs from the saved one in what is
// worth a write: cursor, scroll and fold positions alone are not.

#include "core/project/project_state.h"

namespace vem::workbench::session {

bool same_for_saving(const core::project::ProjectState& a, const core::project::ProjectState& b);

}  // namespace vem::workbench::session
