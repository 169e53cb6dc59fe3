#pragma once

// The host application: owns every window of the process on the UI thread,
// decides when each window's frame runs, carries out the requests windows
// queue, opens the first windows and shuts every window down when the loop
// ends. The loop sleeps in SDL_WaitEventTimeout until the earliest deadline of
// any window, or without a limit when none has one: an idle program uses no
// CPU. SDL has no redraw requests: a due window is painted at once (a
// minimized one runs without painting, at most every 200 ms).

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "native/gl/window_gl.h"
#include "native/host/user_event.h"
#include "native/host/window_client.h"
#include "native/process_services.h"
#include "native/window/host_window.h"

namespace vem::native::host {

struct AppParts {
  EventProxy proxy;
  std::unique_ptr<HostController> controller;
  std::optional<std::filesystem::path> executable;
  std::optional<std::filesystem::path> start_project;
  std::optional<gl::Icon> icon;
  // Handed to every new window's root view.
  std::vector<FallbackFont> fallback_fonts;
};

class App {
 public:
  explicit App(AppParts parts);
  ~App();

  // Runs the loop until the application leaves it, then shuts every window
  // down. The loop ends when no window could be opened at start, the last
  // window was removed, or a termination signal arrived.
  void run();

 private:
  enum class StartProject { WithFolder, WithoutFolder, Taken };

  void start();
  void handle(const SDL_Event& event);
  void handle_window_event(const SDL_Event& event);
  void handle_user_event(const UserEvent& event);
  void controller();
  // About to wait: runs the due windows; gives the earliest wake time.
  std::optional<Clock::time_point> schedule();
  void reap();
  void exiting();
  void open_window(const std::optional<std::filesystem::path>& folder);
  void focus(WindowId id);
  window::HostWindow* find_sdl(std::uint32_t sdl_id);

  AppParts parts_;
  std::optional<gl::Display> gl_;
  std::vector<std::unique_ptr<window::HostWindow>> windows_;
  StartProject start_project_;
  bool exit_ = false;
  bool signalled_ = false;  // the loop ends on a termination signal
};

}  // namespace vem::native::host
