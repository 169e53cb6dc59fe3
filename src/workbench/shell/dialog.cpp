#include "workbench/shell/dialog.h"

namespace vem::workbench::shell {

std::optional<std::uint8_t> Dialog::default_answer() const {
  for (const DialogButton& button : buttons) {
    if (button.style == 0) return button.answer;
  }
  return std::nullopt;
}

Dialog dialog_of(const session::Question& question) {
  using session::DialogKind;
  Dialog dialog{question.title, question.message, {}};
  std::string_view title;
  std::string_view message;
  std::string_view confirm = "Continue";
  std::uint8_t style = 0;
  switch (question.kind) {
    case DialogKind::OpenWhere:
      title = "Open Project";
      confirm = "Open Here";
      break;
    case DialogKind::OpenRepositoryRoot:
      title = "Open Repository";
      message = "The chosen folder lies inside a repository.";
      break;
    case DialogKind::Unsaved:
      title = "Unsaved changes";
      message = "Some files have unsaved changes.";
      confirm = "Discard Changes";
      style = 1;
      break;
    case DialogKind::CloseWithAgents:
    case DialogKind::QuitWithAgents:
      title = "Agents are running";
      message = "Claude Code sessions or runs of this window are still running.";
      confirm = "Close Anyway";
      style = 1;
      break;
  }
  if (dialog.title.empty()) dialog.title = title;
  if (dialog.message.empty()) dialog.message = message;
  dialog.buttons = {DialogButton{std::string(confirm), 0, style}, DialogButton{"Cancel", 3, 2}};
  return dialog;
}

}  // namespace vem::workbench::shell
