// The clone form's GitHub lists in the window: the loads it hands the form,
// and the answers they send back through the inbox.

#include "workbench/github/clone_lists.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

std::shared_ptr<forms::GitHubForms> Workbench::github_forms() {
  if (!github_forms_) github_forms_ = std::make_shared<github::CloneLists>(*this, gh_program_);
  return github_forms_;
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
  }
}

}  // namespace vem::workbench::session
