#pragma once

// The host's own window client and controller, used until the session core
// and the window shell take their place: a window shows an empty frame in the
// dark theme's background and closes when the window shell asks; the
// controller reads the open projects and their saved geometry from the
// application state file and queues no requests. It writes nothing.

#include <map>
#include <memory>

#include "core/config/config_store.h"
#include "native/host/window_client.h"

namespace vem::native::host {

class BasicController : public HostController {
 public:
  explicit BasicController(core::config::ConfigStore store);

  std::vector<std::string> open_projects() override;
  std::optional<core::config::WindowGeometry> window_geometry(
      const std::filesystem::path& folder) override;
  std::unique_ptr<WindowClient> open(WindowSetup setup) override;
  std::optional<WindowId> window_of(const std::filesystem::path& folder) override;
  std::optional<WindowId> next_window(WindowId after) override;
  std::vector<HostRequest> take_requests() override { return {}; }
  void remove_window(WindowId id,
                     const std::optional<core::config::WindowGeometry>& geometry) override;
  void set_quitting() override {}
  void drop_update_restart() override {}
  void started() override {}

 private:
  core::config::AppState state_;
  WindowId last_id_ = 0;
  std::map<WindowId, std::optional<std::filesystem::path>> windows_;  // the open folder
};

}  // namespace vem::native::host
