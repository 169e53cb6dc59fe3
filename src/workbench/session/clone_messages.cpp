// The clone form's background work in the window: the GitHub lists and the
// clone run it hands the form, and the answers they send back through the
// inbox.

#include <fmt/format.h>

#include "core/git/clone_form_rules.h"
#include "workbench/forms/form.h"
#include "workbench/git/clone_run.h"
#include "workbench/github/clone_lists.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

std::shared_ptr<forms::GitHubForms> Workbench::github_forms() {
  if (!github_forms_) github_forms_ = std::make_shared<github::CloneLists>(*this, gh_program_);
  return github_forms_;
}

std::shared_ptr<forms::CloneForms> Workbench::clone_forms() {
  if (!clone_forms_) clone_forms_ = std::make_shared<git::CloneRun>(*this, gh_program_);
  return clone_forms_;
}

void Workbench::handle_clone_finished(Message& message, Instant now) {
  clone_cancel_.reset();
  auto* outcome = std::get_if<CloneOutcome>(&message.payload);
  if (outcome == nullptr) return;
  // Only the clone form this clone was started from is touched: one the user
  // closed, or opened again for another clone, is not.
  const bool clone_form = form_.current(outcome->form) != nullptr;
  if (!outcome->folder && !outcome->error) {
    if (clone_form) form_.close();
    return;
  }
  if (!outcome->folder) {
    forms::report_failure(form_, outcome->form, *outcome->error);
    return;
  }
  if (const forms::CloneForm* form = form_.current<forms::CloneForm>(outcome->form)) {
    // A repository chosen from GitHub goes on being reached as the account
    // that listed it.
    if (form->github && !form->picker.account.empty()) {
      const core::Status kept = core::git::clone::remember_clone_account(
          config_, *outcome->folder, form->picker.account, form->picker.gh_active);
      if (!kept) {
        notify(notify::kWarning,
               core::git::clone::remember_failure_text(form->picker.account, kept.error()), now);
      }
    }
  }
  if (clone_form) form_.close();
  open_project(*outcome->folder, now);
}

void Workbench::take_clone_list(Message& message) {
  auto* boxed = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload);
  if (boxed == nullptr || *boxed == nullptr) return;
  if (auto* accounts = dynamic_cast<github::CloneAccountsAnswer*>(boxed->get())) {
    github::take_clone_accounts(*this, std::move(*accounts));
  } else if (auto* owners = dynamic_cast<github::CloneOwnersAnswer*>(boxed->get())) {
    github::take_clone_owners(*this, std::move(*owners));
  } else if (auto* repos = dynamic_cast<github::CloneReposAnswer*>(boxed->get())) {
    github::take_clone_repos(*this, std::move(*repos));
  } else if (auto* progress = dynamic_cast<git::CloneProgressReport*>(boxed->get())) {
    git::take_clone_progress(*this, *progress);
  }
}

}  // namespace vem::workbench::session
