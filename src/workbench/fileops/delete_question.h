#pragma once

// The confirmation before entries go to the desktop's trash: its title and
// message, counting the open documents the deletion affects.

#include <span>
#include <string>

#include "workbench/forms/dialog.h"
#include "workbench/session/continuation.h"

namespace vem::workbench::fileops {

struct AffectedDocument {
  std::string path;
  bool unsaved = false;
};

// "Move to Trash" (destructive, Confirm) and "Cancel".
forms::Dialog delete_question(std::span<const session::next::TrashEntry> entries,
                              std::span<const AffectedDocument> documents);

}  // namespace vem::workbench::fileops
