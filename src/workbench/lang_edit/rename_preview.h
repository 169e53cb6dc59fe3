#pragma once

// The text of the dialog that shows a rename before it is applied: a
// summary, a warning when the server was still busy, and per file the lines
// that change, old above new. It is made from the same fitted edits the
// commit applies, and never changes anything.

#include <string>
#include <vector>

#include "workbench/documents/open_document.h"
#include "workbench/lang_edit/edit_plan.h"

namespace vem::workbench::lang_edit {

// At most this many changed lines are listed over all files.
inline constexpr std::size_t kMaxPreviewLines = 200;

std::string rename_preview(const purpose::Rename& rename, const std::vector<Ready>& ready,
                           const EditPlan& plan,
                           const std::vector<documents::OpenDocument>& documents);

}  // namespace vem::workbench::lang_edit
