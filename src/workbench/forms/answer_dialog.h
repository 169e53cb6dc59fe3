#pragma once

// The one entry through which a pressed dialog button (or Enter or Escape)
// takes effect: the window's open question is taken out first, so it is
// answered at most once and a continuation that asks again finds the slot
// empty; then the answer decides whether the continuation runs, runs after
// saving, runs changed, or is dropped.

#include "workbench/forms/dialog.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::forms {

// Saving the modified documents before a continuation runs: the documents
// subsystem runs it once every save has finished.
class Saving {
 public:
  virtual ~Saving() = default;
  virtual void save_then(session::Continuation next) = 0;
};

// Does nothing when no question is open. Without `saving`, a Save answer
// drops the continuation (logged).
void answer_dialog(session::Workbench& window, Answer answer, Saving* saving, session::Instant now);

}  // namespace vem::workbench::forms
