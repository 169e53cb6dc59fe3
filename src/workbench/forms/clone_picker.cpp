#include "workbench/forms/clone_picker.h"

#include <algorithm>

#include "core/git/clone_form_rules.h"
#include "core/log/log.h"

namespace vem::workbench::forms {
namespace {

void clone_github_missing() {
  core::log::warn("vem_workbench::forms", "clone form cannot load from github: no service", {});
}

}  // namespace

void set_clone_source(session::Workbench& window, bool github, GitHubForms* loads) {
  CloneForm* form = window.form().get<CloneForm>();
  if (form == nullptr || form->busy) return;
  form->github = github;
  form->error.reset();
  if (!github) return;
  if (loads == nullptr) {
    clone_github_missing();
    return;
  }
  form->picker.loading = true;
  form->picker.list_error.reset();
  loads->load_accounts(*window.form().ticket());
}

void set_clone_account(session::Workbench& window, const std::string& account, GitHubForms* loads) {
  CloneForm* form = window.form().get<CloneForm>();
  if (form == nullptr || form->busy) return;
  GitHubPicker& picker = form->picker;
  picker.account = account;
  picker.owner.reset();
  picker.selected.reset();
  picker.owners.clear();
  picker.repos.clear();
  picker.list_error.reset();
  form->error.reset();
  if (loads != nullptr) {
    picker.loading = true;
    loads->load_owners(account, *window.form().ticket());
  } else {
    clone_github_missing();
  }
  clone_name_follows(window);
}

void set_github_owner(session::Workbench& window, const std::string& owner, GitHubForms* loads) {
  CloneForm* form = window.form().get<CloneForm>();
  if (form == nullptr || form->busy) return;
  GitHubPicker& picker = form->picker;
  // Only an owner of the loaded list, and only a change, starts a load.
  if (picker.owner == owner ||
      std::find(picker.owners.begin(), picker.owners.end(), owner) == picker.owners.end()) {
    return;
  }
  picker.owner = owner;
  picker.selected.reset();
  picker.repos.clear();
  picker.list_error.reset();
  if (loads == nullptr) {
    clone_github_missing();
    return;
  }
  picker.loading = true;
  loads->load_repos(picker.account, owner, *window.form().ticket());
}

void select_github_repo(session::Workbench& window, const std::string& repository) {
  CloneForm* form = window.form().get<CloneForm>();
  if (form == nullptr || form->busy) return;
  form->picker.selected = repository;
  form->error.reset();
  clone_name_follows(window);
}

void clone_name_follows(session::Workbench& window) {
  CloneForm* form = window.form().get<CloneForm>();
  if (form == nullptr || form->folder_edited) return;
  namespace clone = core::git::clone;
  form->folder = clone::following_folder(form->github ? clone::Source::GitHub : clone::Source::Url,
                                         form->url, form->picker.selected);
}

}  // namespace vem::workbench::forms
