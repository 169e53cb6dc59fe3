#pragma once

// One open window of the host: its OS window, GL context, GUI context, the
// client that draws it, its desktop services and its scheduling fields. The
// host application owns it on the UI thread.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/config/app_state.h"
#include "native/desktop/desktop.h"
#include "native/gl/window_gl.h"
#include "native/host/user_event.h"
#include "native/host/wakers.h"
#include "native/host/window_client.h"

struct ImGuiContext;

namespace vem::native::window {

using host::Clock;

class HostWindow {
 public:
  // Takes the OS window and its context (current); sets up the GUI context
  // with the SDL2 and OpenGL3 backends. Fails with "cannot set up painting: {}".
  static std::expected<std::unique_ptr<HostWindow>, std::string> create(SDL_Window* window,
                                                                        gl::WindowGl gl);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // One frame: hands the gathered input to the GUI context, runs the client's
  // frame, keeps the geometry, and unless `skip_paint` paints and presents it
  // (showing the window after its first presented frame).
  void pass(bool skip_paint);
  // Releases the painter's GL objects while the context can be made current.
  void release_painter();

  // An SDL event for this window, handed to the GUI at the next pass.
  void gather(const SDL_Event& event) { input_.push_back(event); }
  void request_close() { close_requested_ = true; }
  bool minimized() const;
  bool visible() const;

  SDL_Window* sdl() const { return window_; }
  std::uint32_t sdl_id() const { return SDL_GetWindowID(window_); }
  const gl::WindowGl& gl() const { return *gl_; }
  const host::PassCounter& passes() const { return passes_; }
  desktop::Desktop& desktop() { return desktop_; }

  std::unique_ptr<host::WindowClient> client;
  std::optional<core::config::WindowGeometry> geometry;
  std::optional<Clock::time_point> next_repaint;
  std::optional<Clock::time_point> minimized_until;
  bool shown = false;
  bool closing = false;

 private:
  HostWindow(SDL_Window* window, gl::WindowGl gl, ImGuiContext* ctx);
  void refresh_geometry();
  // The workspace's name followed by " — vemi", or "vemi" without one.
  void apply_title(const std::optional<std::string>& workspace);

  SDL_Window* window_ = nullptr;
  std::optional<gl::WindowGl> gl_;  // reset before the window goes
  ImGuiContext* ctx_ = nullptr;
  bool painter_ = true;
  host::PassCounter passes_ = std::make_shared<std::atomic<std::uint64_t>>(0);
  std::vector<SDL_Event> input_;
  bool close_requested_ = false;
  std::optional<int> applied_theme_;
  std::string title_ = "vemi";  // as the window was created
  desktop::Desktop desktop_;
};

}  // namespace vem::native::window
