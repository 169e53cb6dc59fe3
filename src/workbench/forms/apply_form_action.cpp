#include "workbench/forms/apply_form_action.h"

#include "core/log/log.h"
#include "core/unicode/trim.h"
#include "workbench/forms/browse_form_folder.h"
#include "workbench/forms/cancel_form.h"
#include "workbench/forms/clone_picker.h"
#include "workbench/forms/submit_form.h"

namespace vem::workbench::forms {
namespace {

struct FormActionApplier {
  session::Workbench& window;
  const FormServices& services;
  session::Platform& platform;
  session::Instant now;

  void operator()(const action::Submit&) { submit_form(window, services, now); }
  void operator()(const action::Cancel&) { cancel_form(window); }
  void operator()(const action::Browse&) { browse_form_folder(window, platform); }
  void operator()(const action::SetCloneSource& a) {
    set_clone_source(window, a.github, services.github.get());
  }
  void operator()(const action::SetCloneAccount& a) {
    set_clone_account(window, a.account, services.github.get());
  }
  void operator()(const action::SetGitHubOwner& a) {
    set_github_owner(window, a.owner, services.github.get());
  }
  void operator()(const action::SelectGitHubRepo& a) { select_github_repo(window, a.repository); }
  void operator()(const action::CloneNameFollows&) { clone_name_follows(window); }
  void operator()(const action::CommitAndPush&) {
    if (window.form().get<CommitForm>() == nullptr) return;
    if (services.git == nullptr) {
      core::log::warn("vem_workbench::forms", "commit cannot be pushed: no git service", {});
      return;
    }
    services.git->submit_commit(true);
  }
  void operator()(const action::AmendChanged&) { commit_amend_changed(window); }
};

}  // namespace

void apply_form_action(session::Workbench& window, const FormAction& action,
                       const FormServices& services, session::Platform& platform,
                       session::Instant now) {
  std::visit(FormActionApplier{window, services, platform, now}, action);
}

void commit_amend_changed(session::Workbench& window) {
  CommitForm* form = window.form().get<CommitForm>();
  if (form == nullptr || form->busy) return;
  const std::optional<std::string>& last = form->info.last_message;
  if (form->amend) {
    if (last && core::unicode::trim_white_space(form->message).empty()) form->message = *last;
  } else if (last && form->message == *last) {
    form->message.clear();
  }
}

}  // namespace vem::workbench::forms
