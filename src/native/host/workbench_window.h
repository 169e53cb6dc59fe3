#pragma once

// A window's client over the window shell's root view: the host's pass calls
// the root view's routing with the pass's input, then its frame, and asks for
// the next frame when the Workbench's tick has a deadline.

#include <memory>

#include "native/host/wakers.h"
#include "native/host/window_client.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/session/workbench.h"

namespace vem::native::host {

class WorkbenchWindow final : public WindowClient {
 public:
  WorkbenchWindow(std::unique_ptr<workbench::session::Workbench> workbench,
                  std::shared_ptr<RepaintWaker> waker)
      : ui_(std::move(workbench)), waker_(std::move(waker)) {}

  WindowId id() const override { return ui_.workbench().window_id().value; }
  std::optional<std::string> workspace_name() const override;
  void route(workbench::shell::PassEvents& pass, desktop::Desktop& desktop, bool focused,
             bool close_requested) override;
  void frame(desktop::Desktop& desktop) override;
  bool close_flag() const override { return ui_.closing(); }
  // The dark theme: the theme table comes with the window shell.
  int theme_id() const override { return 1; }
  std::array<float, 4> background() const override { return {0.118f, 0.125f, 0.149f, 1.0f}; }
  void process() override;
  // The session core raises no attention yet: its agent sessions are a seam.
  bool take_attention() override { return false; }
  void quit() override;
  void shutdown() override;

 private:
  // The next frame no later than the tick's deadline.
  void schedule(const std::optional<workbench::session::Delay>& delay);

  ui::shell::WorkbenchUi ui_;
  std::shared_ptr<RepaintWaker> waker_;
};

}  // namespace vem::native::host
