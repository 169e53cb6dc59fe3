#pragma once

// The clone form's handlers for its source, its GitHub picker and its folder
// name, run after the frame from the form's actions. Each does nothing unless
// the open form is the clone form. The picker's lists are loaded in the
// background by the GitHub subsystem; these only mark what loads.

#include <string>

#include "workbench/forms/form_seams.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::forms {

// Sets the source and clears the error; choosing GitHub starts loading the
// signed-in accounts.
void set_clone_source(session::Workbench& window, bool github, GitHubForms* loads);
// Not while the clone runs: chooses the account, clears the chosen owner and
// repository (and their lists) and the error, loads the account's owners and
// lets the folder name follow.
void set_clone_account(session::Workbench& window, const std::string& account, GitHubForms* loads);
// Chooses an owner of the loaded list other than the chosen one, clears the
// chosen repository and loads its repositories.
void set_github_owner(session::Workbench& window, const std::string& owner, GitHubForms* loads);
// Chooses the repository, clears the error and lets the folder name follow.
void select_github_repo(session::Workbench& window, const std::string& repository);
// Unless the user typed a folder name: the folder name the URL (URL source)
// or the chosen repository (GitHub source) proposes.
void clone_name_follows(session::Workbench& window);

}  // namespace vem::workbench::forms
