#pragma once

// The commit form's body: the header box that ticks or unticks every file,
// the list of changed files with a tick each, the message (Ctrl+Enter
// submits) and the amend box.

#include <string>
#include <string_view>
#include <vector>

#include "ui/forms/form_rows.h"
#include "workbench/forms/form.h"

namespace vem::ui::forms {

// The status letter of a change and the theme colour index it is drawn in.
struct ChangeMark {
  std::string_view letter;
  int colour = 0;
};
ChangeMark change_mark(core::git::ChangeKind kind);

// "{} of {} files", or "No changes" without files.
std::string commit_header(const workbench::forms::CommitForm& form);
// A row's text: the path, with its former path after an arrow.
std::string commit_row_text(const workbench::forms::CommitFile& file);
// The amend row's status text; empty for none.
std::string commit_status(const workbench::forms::CommitForm& form);
// The id of the message field in the current window.
ImGuiID commit_message_id();

void commit_body(workbench::forms::CommitForm& form, const Colours& colours,
                 std::vector<FormAction>& actions);

}  // namespace vem::ui::forms
