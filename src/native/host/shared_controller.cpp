#include "native/host/shared_controller.h"

#include "core/workspace/canonical_path.h"
#include "native/host/workbench_window.h"

namespace vem::native::host {
namespace {

namespace app = workbench::app;
namespace session = workbench::session;

std::optional<WindowId> host_id(const std::optional<app::WindowId>& id) {
  if (!id) return std::nullopt;
  return id->value;
}

HostRequest host_request(const app::AppRequest& request) {
  return std::visit(
      [](const auto& r) -> HostRequest {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, app::request::NewWindow>) {
          return NewWindowRequest{r.folder};
        } else if constexpr (std::is_same_v<T, app::request::Focus>) {
          return FocusRequest{r.window.value};
        } else if constexpr (std::is_same_v<T, app::request::Close>) {
          return CloseRequest{r.window.value};
        } else if constexpr (std::is_same_v<T, app::request::NextWindow>) {
          return NextWindowRequest{r.window.value};
        } else {
          return QuitRequest{};
        }
      },
      request);
}

}  // namespace

std::vector<std::string> SharedController::open_projects() {
  return shared_.state().open_projects;
}

std::optional<core::config::WindowGeometry> SharedController::window_geometry(
    const std::filesystem::path& folder) {
  return shared_.window_geometry(folder);
}

std::unique_ptr<WindowClient> SharedController::open(WindowSetup setup) {
  auto waker = std::make_shared<RepaintWaker>(std::move(setup.waker));
  std::unique_ptr<session::Workbench> workbench = session::Workbench::in_app(shared_, waker);
  // A folder that cannot be opened is reported inside the window, which stays
  // open without a project.
  if (setup.folder) workbench->open_workspace(*setup.folder, session::Clock::now());
  return std::make_unique<WorkbenchWindow>(std::move(workbench), std::move(waker),
                                           std::move(setup.fallback_fonts));
}

std::optional<WindowId> SharedController::window_of(const std::filesystem::path& folder) {
  // Windows are registered with their canonical folder.
  core::Result<std::filesystem::path> canonical = core::workspace::canonical_path(folder);
  return host_id(shared_.window_of(canonical ? *canonical : folder));
}

std::optional<WindowId> SharedController::next_window(WindowId after) {
  return host_id(shared_.next_window(app::WindowId{after}));
}

std::vector<HostRequest> SharedController::take_requests() {
  std::vector<HostRequest> requests;
  for (const app::AppRequest& request : shared_.take_requests())
    requests.push_back(host_request(request));
  return requests;
}

void SharedController::remove_window(WindowId id,
                                     const std::optional<core::config::WindowGeometry>& geometry) {
  shared_.remove_window(app::WindowId{id}, geometry);
}

void SharedController::set_quitting() {
  shared_.lock()->quitting = true;
}

void SharedController::drop_update_restart() {
  shared_.lock()->update_restart.reset();
}

}  // namespace vem::native::host
