#include "workbench/forms/cancel_form.h"

namespace vem::workbench::forms {

void cancel_form(session::Workbench& window) {
  Form* form = window.form().form();
  if (form == nullptr) return;
  if (form->busy()) {
    switch (form->kind()) {
      case FormKind::NewProject:
      case FormKind::NewEntry:
      case FormKind::RenameEntry:
      case FormKind::Move:
      case FormKind::Commit:
        return;
      case FormKind::Clone:
        form->get<CloneForm>()->cancel_requested = true;
        if (window.clone_cancel()) window.clone_cancel()->cancel();
        return;
      default:
        break;
    }
  }
  window.form().close();
}

}  // namespace vem::workbench::forms
