#pragma once

// What the host drives. The host owns the OS windows, their GL and GUI
// contexts and the schedule of their frames; what a window shows and how the
// process-wide state answers is behind these two interfaces, so the session
// core and the window shell plug in here (one `WindowClient` per window over
// its root view and Workbench, one `HostController` over the shared state).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/config/app_state.h"
#include "native/desktop/desktop.h"
#include "native/host/wakers.h"
#include "native/process_services.h"
#include "workbench/shell/pass_events.h"

namespace vem::native::host {

using WindowId = std::uint64_t;

// One window's root view and its state, driven on the UI thread.
class WindowClient {
 public:
  virtual ~WindowClient() = default;

  // The window's id in the process-wide state.
  virtual WindowId id() const = 0;
  // The name of the open workspace, for the title; nullopt without one.
  virtual std::optional<std::string> workspace_name() const = 0;

  // Before the GUI toolkit sees the pass's input, with the window's GUI
  // context current: the root view routes the keyboard and marks the events
  // it takes as removed; the host hands only the others to the toolkit.
  // `close_requested` is set when the window manager asked to close the
  // window since the last pass: the root view decides whether it closes.
  virtual void route(workbench::shell::PassEvents& pass, desktop::Desktop& desktop, bool focused,
                     bool close_requested) = 0;
  // One frame of the root view, between ImGui::NewFrame and ImGui::Render with
  // the window's GUI context current.
  virtual void frame(desktop::Desktop& desktop) = 0;
  // Set once the root view has decided that the window closes; never cleared.
  virtual bool close_flag() const = 0;
  // The index of the active theme (2 is the light theme).
  virtual int theme_id() const = 0;
  // The background colour of the active theme, red, green, blue, alpha in 0..1.
  virtual std::array<float, 4> background() const = 0;

  // The controller step's per-window tick, outside any frame.
  virtual void process() = 0;
  // Read and cleared by the host after each controller step.
  virtual bool take_attention() = 0;
  // The process quits: ask about unsaved work, else quit unless agents run.
  virtual void quit() = 0;
  // Window teardown at close or exit.
  virtual void shutdown() = 0;
  // The process ends on a termination signal, before shutdown: nothing the
  // user typed may be dropped without a trace.
  virtual void rescue_unsaved() {}
};

// Requests windows queue for the host.
struct NewWindowRequest {
  std::optional<std::filesystem::path> folder;
};
struct FocusRequest {
  WindowId window = 0;
};
struct CloseRequest {
  WindowId window = 0;
};
struct NextWindowRequest {
  WindowId after = 0;
};
struct QuitRequest {};
using HostRequest =
    std::variant<NewWindowRequest, FocusRequest, CloseRequest, NextWindowRequest, QuitRequest>;

// The debug text of a request, for the "window request" record.
std::string debug_text(const HostRequest& request);

// What a new window is built from.
struct WindowSetup {
  std::optional<std::filesystem::path> folder;
  RepaintWaker waker;
  // The own executable, when it was found at start.
  std::optional<std::filesystem::path> executable;
  // Appended after the GUI's built-in fonts by the root view.
  std::vector<FallbackFont> fallback_fonts;
};

// The process-wide side of the host.
class HostController {
 public:
  virtual ~HostController() = default;

  // The project folders open at the last exit, in their stored order.
  virtual std::vector<std::string> open_projects() = 0;
  // The saved geometry of a canonical project folder.
  virtual std::optional<core::config::WindowGeometry> window_geometry(
      const std::filesystem::path& folder) = 0;
  // Builds a window's client, registering the window; opens the folder.
  virtual std::unique_ptr<WindowClient> open(WindowSetup setup) = 0;
  // The window that has this folder open.
  virtual std::optional<WindowId> window_of(const std::filesystem::path& folder) = 0;
  // The window after this one, when another is open.
  virtual std::optional<WindowId> next_window(WindowId after) = 0;

  // The controller step: brings outside services in line with the settings,
  // then gives the queued requests (leaving none).
  virtual std::vector<HostRequest> take_requests() = 0;
  // A window leaves the registry with its last geometry.
  virtual void remove_window(WindowId id,
                             const std::optional<core::config::WindowGeometry>& geometry) = 0;
  // The loop ends: closing windows no longer rewrite the open projects.
  virtual void set_quitting() = 0;
  // A quit on a signal drops a pending update restart.
  virtual void drop_update_restart() = 0;
  // After the first windows opened: confirms a start after an update restart.
  virtual void started() = 0;
};

}  // namespace vem::native::host
