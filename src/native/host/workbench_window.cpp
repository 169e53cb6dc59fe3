#include "native/host/workbench_window.h"

#include "native/desktop/desktop_platform.h"

namespace vem::native::host {

namespace session = workbench::session;

std::optional<std::string> WorkbenchWindow::workspace_name() const {
  const session::Workbench& workbench = ui_.workbench();
  if (const auto& project = workbench.open_project_record()) return project->name;
  if (const auto& workspace = workbench.workspace()) return workspace->name();
  return std::nullopt;
}

void WorkbenchWindow::schedule(const std::optional<session::Delay>& delay) {
  if (delay) waker_->wake_after(*delay);
}

void WorkbenchWindow::route(workbench::shell::PassEvents& pass, desktop::Desktop& desktop,
                            bool focused, bool close_requested) {
  desktop::DesktopPlatform platform(desktop);
  ui_.route(pass, platform, focused, close_requested, session::Clock::now());
}

void WorkbenchWindow::frame(desktop::Desktop& desktop) {
  desktop::DesktopPlatform platform(desktop);
  schedule(ui_.ui(platform, session::Clock::now()));
}

void WorkbenchWindow::process() {
  schedule(ui_.workbench().process(session::Clock::now()));
}

void WorkbenchWindow::quit() {
  session::Workbench& workbench = ui_.workbench();
  if (!workbench.ask_about_dirty(session::next::QuitWindow{})) {
    workbench.quit_unless_agents_run();
  }
}

void WorkbenchWindow::shutdown() {
  ui_.workbench().shutdown(session::Clock::now());
}

}  // namespace vem::native::host
