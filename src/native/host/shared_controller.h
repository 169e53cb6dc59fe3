#pragma once

// The process-wide side of the host over the shared state: the projects to
// reopen and their saved geometry come from the application state, every
// window is a Workbench registered in the shared registry, and the requests
// windows queue there reach the host at each controller step.

#include "native/host/window_client.h"
#include "workbench/app/shared.h"

namespace vem::native::host {

class SharedController final : public HostController {
 public:
  explicit SharedController(workbench::app::Shared shared) : shared_(std::move(shared)) {}

  std::vector<std::string> open_projects() override;
  std::optional<core::config::WindowGeometry> window_geometry(
      const std::filesystem::path& folder) override;
  std::unique_ptr<WindowClient> open(WindowSetup setup) override;
  std::optional<WindowId> window_of(const std::filesystem::path& folder) override;
  std::optional<WindowId> next_window(WindowId after) override;
  // The orchestration host that follows the settings here is not built yet.
  std::vector<HostRequest> take_requests() override;
  void remove_window(WindowId id,
                     const std::optional<core::config::WindowGeometry>& geometry) override;
  void set_quitting() override;
  void drop_update_restart() override;
  // Confirming a start after an update restart belongs to the updater, which
  // this build does not run.
  void started() override {}

 private:
  workbench::app::Shared shared_;
};

}  // namespace vem::native::host
