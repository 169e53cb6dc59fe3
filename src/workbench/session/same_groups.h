#pragma once

// Whether two saved editor layouts differ in a way worth writing: the tree
// (shape, axes, ratios as floats, indices), the active group, and per group
// the active tab and each tab's path and pinned flag. Carets, lines in view
// and folds do not count, so moving the caret alone causes no save.

#include <optional>

#include "core/project/editor_layout.h"

namespace vem::workbench::session {

bool same_groups(const std::optional<core::project::EditorLayoutState>& a,
                 const std::optional<core::project::EditorLayoutState>& b);

}  // namespace vem::workbench::session
