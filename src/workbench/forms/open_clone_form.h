#pragma once

// Opening the clone form from the Clone Repository command.

#include <filesystem>
#include <optional>
#include <vector>

#include "core/config/app_state.h"
#include "core/config/environment.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::forms {

// The folder offered for new projects and clones: the parent folder of the
// first recent project whose parent still is a folder, else the home folder
// (none when neither is known).
std::optional<std::filesystem::path> default_projects_folder(
    const std::vector<core::config::RecentProject>& recent, const core::config::Environment& env);

// Opens the clone form with an empty URL and folder and that folder as its
// location.
void open_clone_form(session::Workbench& window, const core::config::Environment& env);

}  // namespace vem::workbench::forms
