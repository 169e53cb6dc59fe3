#pragma once

// The OpenGL side of the host's windows, over SDL2: the one GL display of the
// process (EGL first, then GLX), chosen with the first window together with
// the framebuffer configuration every window shares (RGBA 8 bits each, depth
// 24, stencil 8, double-buffered), and per window its context, tried in a
// fixed order of kinds: desktop OpenGL 3.3 core, OpenGL ES 3.0, desktop
// OpenGL 2.1 compatibility. Everything runs on the UI thread; every user of a
// context makes it current first.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

namespace vem::native::gl {

// A decoded window icon, shared by every window.
struct Icon {
  std::vector<unsigned char> rgba;
  int width = 0;
  int height = 0;
};

struct WindowAttributes {
  std::string title;
  int width = 1280;
  int height = 800;
  std::optional<std::pair<int, int>> position;  // none: the window manager places it
  bool maximized = false;
  int min_width = 640;
  int min_height = 400;
  const Icon* icon = nullptr;
};

enum class DisplayKind : std::uint8_t { Egl, Glx };

// The process's GL display: absent until the first window was created, then
// kept for the life of the process.
struct Display {
  DisplayKind kind = DisplayKind::Egl;
  int swap_interval = 1;  // 0 on Wayland
};

// The kinds of context, in the order they are tried.
enum class ContextKind : std::uint8_t { Core33, Es30, Compat21 };

// One window's context with its surface (the SDL window).
class WindowGl {
 public:
  WindowGl(SDL_Window* window, SDL_GLContext context, ContextKind kind)
      : window_(window), context_(context), kind_(kind) {}
  WindowGl(WindowGl&& other) noexcept;
  WindowGl& operator=(WindowGl&&) = delete;
  ~WindowGl();

  // Logs "cannot make the GL context current" on failure.
  bool make_current() const;
  // Logs "cannot present the frame" on failure.
  void swap_buffers() const;
  // Whether the context is OpenGL ES rather than desktop OpenGL.
  bool es() const { return kind_ == ContextKind::Es30; }
  // The shading language version the painter's shaders are written for.
  const char* glsl_version() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  ContextKind kind_ = ContextKind::Core33;
};

struct CreatedWindow {
  SDL_Window* window = nullptr;  // owned by the caller
  WindowGl gl;
};

// Creates one hidden OS window with its GL context current; the display is
// made with the first window. Fails with the fixed texts: "no OpenGL
// configuration matches", "no OpenGL configuration: {}", "cannot create the
// window: {}", "cannot create a GL context: {}", "cannot make the GL context
// current: {}".
std::expected<CreatedWindow, std::string> create_window(std::optional<Display>& display,
                                                        const WindowAttributes& attributes);

}  // namespace vem::native::gl
