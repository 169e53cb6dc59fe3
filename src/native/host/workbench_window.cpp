#include "native/host/workbench_window.h"

#include <imgui.h>

#include "native/desktop/desktop_platform.h"

namespace vem::native::host {

namespace session = workbench::session;

std::optional<std::string> WorkbenchWindow::workspace_name() const {
  if (const auto& project = workbench_->open_project_record()) return project->name;
  if (const auto& workspace = workbench_->workspace()) return workspace->name();
  return std::nullopt;
}

void WorkbenchWindow::schedule(const std::optional<session::Delay>& delay) {
  if (delay) waker_->wake_after(*delay);
}

void WorkbenchWindow::frame(desktop::Desktop& desktop, bool close_requested) {
  const session::Instant now = session::Clock::now();
  desktop::DesktopPlatform platform(desktop);
  workbench_->run_platform_requests(platform);
  schedule(workbench_->process(now));

  // The window manager's close: unsaved documents first, then running agents;
  // either question may keep the window open.
  if (close_requested && !closing_) {
    if (!workbench_->ask_about_dirty(session::next::QuitWindow{})) {
      workbench_->quit_unless_agents_run();
    }
  }
  if (workbench_->close_confirmed()) {
    workbench_->clear_close_confirmed();
    closing_ = true;
  }

  // The project's name, faint in the middle: the window shell's views take
  // this place.
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const std::string text = workspace_name().value_or("vemi");
  const ImVec2 size = ImGui::CalcTextSize(text.c_str());
  ImGui::GetBackgroundDrawList()->AddText(ImVec2(viewport->Pos.x + (viewport->Size.x - size.x) / 2,
                                                 viewport->Pos.y + (viewport->Size.y - size.y) / 2),
                                          IM_COL32(140, 146, 160, 255), text.c_str());
}

void WorkbenchWindow::process() {
  schedule(workbench_->process(session::Clock::now()));
}

void WorkbenchWindow::quit() {
  if (!workbench_->ask_about_dirty(session::next::QuitWindow{})) {
    workbench_->quit_unless_agents_run();
  }
}

void WorkbenchWindow::shutdown() {
  workbench_->shutdown(session::Clock::now());
}

}  // namespace vem::native::host
