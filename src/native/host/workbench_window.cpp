#include "native/host/workbench_window.h"

#include "native/desktop/builtin_fonts.h"
#include "native/desktop/desktop_platform.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/theme.h"
#include "workbench/picker/theme_preview.h"

namespace vem::native::host {

namespace session = workbench::session;

WorkbenchWindow::WorkbenchWindow(std::unique_ptr<session::Workbench> workbench,
                                 std::shared_ptr<RepaintWaker> waker,
                                 std::vector<FallbackFont> fallback_fonts)
    : ui_(std::move(workbench)),
      waker_(std::move(waker)),
      fallback_fonts_(std::move(fallback_fonts)) {}

namespace {

// The theme drawn now: the setting's, or the one highlighted in the theme
// picker.
workbench::ThemeId shown_theme(const session::Workbench& workbench) {
  return workbench::picker::previewed_theme(workbench.picker(), workbench.theme());
}

}  // namespace

int WorkbenchWindow::theme_id() const {
  return static_cast<int>(shown_theme(ui_.workbench()));
}

std::array<float, 4> WorkbenchWindow::background() const {
  const ImVec4 colour =
      ui::shell::theme_of(shown_theme(ui_.workbench()))[ui::shell::Slot::window_bg].vec4();
  return {colour.x, colour.y, colour.z, colour.w};
}

void WorkbenchWindow::follow_look(desktop::Desktop& desktop) {
  session::Workbench& workbench = ui_.workbench();
  if (theme_.make_current(shown_theme(workbench))) waker_->wake();
  if (!fonts_) {
    std::vector<ui::shell::FontData> fallbacks;
    for (const FallbackFont& font : fallback_fonts_) {
      fallbacks.push_back(ui::shell::FontData{font.name, font.bytes,
                                              std::span<const unsigned char>(*font.bytes), 0});
    }
    fonts_.emplace(desktop::builtin_fonts(), std::move(fallbacks));
  }
  desktop::DesktopPlatform platform(desktop);
  workbench.request_fonts(platform);
  fonts_->follow(workbench.font_state(), ImGui::GetIO().Fonts);
  ui::shell::set_current_families(&fonts_->families());
}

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
  follow_look(desktop);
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

void WorkbenchWindow::rescue_unsaved() {
  ui_.workbench().rescue_unsaved(session::Clock::now());
}

void WorkbenchWindow::shutdown() {
  ui_.workbench().shutdown(session::Clock::now());
}

}  // namespace vem::native::host
