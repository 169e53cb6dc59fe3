#pragma once

// A window's client over the window shell's root view: the host's pass calls
// the root view's routing with the pass's input, then its frame, and asks for
// the next frame when the Workbench's tick has a deadline.

#include <memory>
#include <optional>
#include <vector>

#include "native/host/wakers.h"
#include "native/host/window_client.h"
#include "ui/shell/fonts.h"
#include "ui/shell/installed_theme.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/session/workbench.h"

namespace vem::native::host {

class WorkbenchWindow final : public WindowClient {
 public:
  WorkbenchWindow(std::unique_ptr<workbench::session::Workbench> workbench,
                  std::shared_ptr<RepaintWaker> waker, std::vector<FallbackFont> fallback_fonts);

  WindowId id() const override { return ui_.workbench().window_id().value; }
  std::optional<std::string> workspace_name() const override;
  void route(workbench::shell::PassEvents& pass, desktop::Desktop& desktop, bool focused,
             bool close_requested) override;
  void frame(desktop::Desktop& desktop) override;
  bool close_flag() const override { return ui_.closing(); }
  int theme_id() const override;
  std::array<float, 4> background() const override;
  void process() override;
  // The session core raises no attention yet: its agent sessions are a seam.
  bool take_attention() override { return false; }
  void quit() override;
  void shutdown() override;
  void rescue_unsaved() override;

 private:
  // The next frame no later than the tick's deadline.
  void schedule(const std::optional<workbench::session::Delay>& delay);

  // Before the toolkit's frame: the window's theme and fonts, installed
  // again when they changed.
  void follow_look(desktop::Desktop& desktop);

  ui::shell::WorkbenchUi ui_;
  std::shared_ptr<RepaintWaker> waker_;
  std::vector<FallbackFont> fallback_fonts_;
  // Built inside the window's GUI context, at its first pass.
  std::optional<ui::shell::Fonts> fonts_;
  ui::shell::InstalledTheme theme_;
};

}  // namespace vem::native::host
