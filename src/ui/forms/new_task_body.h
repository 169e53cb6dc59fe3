#pragma once

// The new agent task form's body: title, description, base branch,
// priority, environment profile and whether the task starts when there is
// room. It raises no action but Submit.

#include <string>
#include <utility>
#include <vector>

#include "ui/forms/form_rows.h"
#include "workbench/forms/form.h"

namespace vem::ui::forms {

// The environment profiles a task may run with: (key, label) in display
// order.
using ProfileChoices = std::vector<std::pair<std::string, std::string>>;

// The environment box's closed text: the label of the form's profile, or
// "None" when it has none or the key is no longer offered.
std::string profile_text(const workbench::forms::NewTask& form, const ProfileChoices& choices);

void new_task_body(workbench::forms::NewTask& form, const ProfileChoices& choices,
                   const Colours& colours, std::vector<FormAction>& actions);

}  // namespace vem::ui::forms
