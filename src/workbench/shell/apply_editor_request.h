#pragma once

// Carries out one request of the editor area's views after the pass.

#include "workbench/shell/editor_request.h"
#include "workbench/shell/shell_targets.h"

namespace vem::workbench::shell {

void apply_editor_request(const EditorRequest& request, Workbench& workbench, ShellTargets& targets,
                          Instant now);

}  // namespace vem::workbench::shell
