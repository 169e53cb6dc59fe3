#include "workbench/forms/open_clone_form.h"

#include <system_error>

namespace vem::workbench::forms {

std::optional<std::filesystem::path> default_projects_folder(
    const std::vector<core::config::RecentProject>& recent, const core::config::Environment& env) {
  for (const core::config::RecentProject& project : recent) {
    const std::filesystem::path parent = std::filesystem::path(project.path).parent_path();
    std::error_code error;
    if (!parent.empty() && std::filesystem::is_directory(parent, error)) return parent;
  }
  return core::config::home_folder(env);
}

void open_clone_form(session::Workbench& window, const core::config::Environment& env) {
  CloneForm form;
  if (std::optional<std::filesystem::path> folder =
          default_projects_folder(window.shared().recent_projects(), env)) {
    form.location = folder->string();
  }
  window.form().open(std::move(form));
}

}  // namespace vem::workbench::forms
