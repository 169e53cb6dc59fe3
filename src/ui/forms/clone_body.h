#pragma once

// The clone form's body: the source buttons, the URL field or the GitHub
// picker (account, owner, search and the repository list), the location, the
// folder name and, while the clone runs, its progress.

#include <string>
#include <vector>

#include "ui/forms/form_rows.h"
#include "workbench/forms/form.h"

namespace vem::ui::forms {

// The repositories the search text lists, by index, in order: every one for
// a blank search, else those whose name or description holds it in any
// letter case.
std::vector<std::size_t> listed_repos(const workbench::forms::GitHubPicker& picker);
// The first line of a repository row: its name, then "  · private" and
// "  · fork" as they apply.
std::string repo_title(const workbench::forms::GitHubRepo& repo);
// An account as the account box shows it, marked when gh uses it.
std::string account_text(const workbench::forms::GitHubPicker& picker, const std::string& account);
// The progress row's text while the clone runs.
std::string clone_progress_text(const workbench::forms::CloneForm& form);
// The message the repository box shows instead of its list; empty for the
// list.
std::string repo_box_message(const workbench::forms::GitHubPicker& picker);

// The repository box's list.
void github_picker(workbench::forms::CloneForm& form, const Colours& colours,
                   std::vector<FormAction>& actions);
void clone_body(workbench::forms::CloneForm& form, const Colours& colours,
                std::vector<FormAction>& actions);

}  // namespace vem::ui::forms
