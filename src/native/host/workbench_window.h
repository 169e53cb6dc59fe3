#pragma once

// A window's client over its Workbench, until the window shell's root view
// takes this place: each frame carries out the desktop requests, runs the
// Workbench's tick and asks for the next frame when the tick has a deadline;
// a close of the window goes through the Workbench's unsaved-work and
// running-agents questions. It draws the open project's name in the middle of
// the dark theme's background.

#include <memory>

#include "native/host/wakers.h"
#include "native/host/window_client.h"
#include "workbench/session/workbench.h"

namespace vem::native::host {

class WorkbenchWindow final : public WindowClient {
 public:
  WorkbenchWindow(std::unique_ptr<workbench::session::Workbench> workbench,
                  std::shared_ptr<RepaintWaker> waker)
      : workbench_(std::move(workbench)), waker_(std::move(waker)) {}

  WindowId id() const override { return workbench_->window_id().value; }
  std::optional<std::string> workspace_name() const override;
  void frame(desktop::Desktop& desktop, bool close_requested) override;
  bool close_flag() const override { return closing_; }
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

  std::unique_ptr<workbench::session::Workbench> workbench_;
  std::shared_ptr<RepaintWaker> waker_;
  bool closing_ = false;
};

}  // namespace vem::native::host
