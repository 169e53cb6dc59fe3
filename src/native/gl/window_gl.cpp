#include "native/gl/window_gl.h"

#include <array>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "core/log/log.h"

namespace vem::native::gl {
namespace {

constexpr std::string_view kTarget = "vemi::gl";

struct KindRequest {
  ContextKind kind;
  const char* name;
  int profile;
  int major;
  int minor;
};

constexpr std::array<KindRequest, 3> kKinds = {{
    {ContextKind::Core33, "desktop OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
    {ContextKind::Es30, "OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
    {ContextKind::Compat21, "desktop OpenGL 2.1 compatibility",
     SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1},
}};

void request_configuration() {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
}

void request_kind(const KindRequest& kind) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
}

SDL_Window* make_window(const WindowAttributes& attributes) {
  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (attributes.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  const int x = attributes.position ? attributes.position->first : int(SDL_WINDOWPOS_UNDEFINED);
  const int y = attributes.position ? attributes.position->second : int(SDL_WINDOWPOS_UNDEFINED);
  SDL_Window* window =
      SDL_CreateWindow(attributes.title.c_str(), x, y, attributes.width, attributes.height, flags);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, attributes.min_width, attributes.min_height);
  if (attributes.icon && !attributes.icon->rgba.empty()) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(attributes.icon->rgba.data()), attributes.icon->width,
        attributes.icon->height, 32, attributes.icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      SDL_SetWindowIcon(window, surface);
      SDL_FreeSurface(surface);
    }
  }
  return window;
}

// The first window chooses the display: EGL first, then GLX.
std::expected<std::pair<SDL_Window*, Display>, std::string> with_first_window(
    const WindowAttributes& attributes) {
  std::string last_error;
  for (const DisplayKind kind : {DisplayKind::Egl, DisplayKind::Glx}) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, kind == DisplayKind::Egl ? "1" : "0");
    request_configuration();
    request_kind(kKinds[0]);
    if (SDL_Window* window = make_window(attributes)) {
      Display display;
      display.kind = kind;
      const char* driver = SDL_GetCurrentVideoDriver();
      display.swap_interval = driver && std::strcmp(driver, "wayland") == 0 ? 0 : 1;
      core::log::debug(kTarget, "GL display",
                       {core::log::field("version", kind == DisplayKind::Egl ? "EGL" : "GLX")});
      return std::pair{window, display};
    }
    last_error = SDL_GetError();
  }
  if (last_error.empty()) return std::unexpected(std::string("no OpenGL configuration matches"));
  return std::unexpected(fmt::format("no OpenGL configuration: {}", last_error));
}

}  // namespace

WindowGl::WindowGl(WindowGl&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)),
      context_(std::exchange(other.context_, nullptr)),
      kind_(other.kind_) {}

const char* WindowGl::glsl_version() const {
  switch (kind_) {
    case ContextKind::Es30:
      return "#version 300 es";
    case ContextKind::Compat21:
      return "#version 120";
    case ContextKind::Core33:
      break;
  }
  return "#version 330 core";
}

WindowGl::~WindowGl() {
  if (context_) SDL_GL_DeleteContext(context_);
}

bool WindowGl::make_current() const {
  if (SDL_GL_MakeCurrent(window_, context_) == 0) return true;
  core::log::error(kTarget, "cannot make the GL context current",
                   {core::log::field("error", SDL_GetError())});
  return false;
}

void WindowGl::swap_buffers() const {
  SDL_ClearError();
  SDL_GL_SwapWindow(window_);
  // SDL reports no failure of a swap; an error left by it is logged.
  if (const char* error = SDL_GetError(); error && *error) {
    core::log::error(kTarget, "cannot present the frame", {core::log::field("error", error)});
    SDL_ClearError();
  }
}

std::expected<CreatedWindow, std::string> create_window(std::optional<Display>& display,
                                                        const WindowAttributes& attributes) {
  SDL_Window* window = nullptr;
  if (!display) {
    auto first = with_first_window(attributes);
    if (!first) return std::unexpected(first.error());
    window = first->first;
    display = first->second;
  } else {
    request_configuration();
    request_kind(kKinds[0]);
    window = make_window(attributes);
    if (!window)
      return std::unexpected(fmt::format("cannot create the window: {}", SDL_GetError()));
  }

  SDL_GLContext context = nullptr;
  ContextKind made = ContextKind::Core33;
  std::string last_error;
  for (const KindRequest& kind : kKinds) {
    request_kind(kind);
    context = SDL_GL_CreateContext(window);
    if (context) {
      made = kind.kind;
      break;
    }
    last_error = SDL_GetError();
    core::log::warn(
        kTarget, "GL context not created; trying the next kind",
        {core::log::field("attributes", kind.name), core::log::field("error", last_error)});
  }
  if (!context) {
    SDL_DestroyWindow(window);
    return std::unexpected(fmt::format("cannot create a GL context: {}", last_error));
  }
  if (SDL_GL_MakeCurrent(window, context) != 0) {
    std::string error = SDL_GetError();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return std::unexpected(fmt::format("cannot make the GL context current: {}", error));
  }
  if (SDL_GL_SetSwapInterval(display->swap_interval) != 0) {
    core::log::warn(kTarget, "cannot set the swap interval",
                    {core::log::field("error", SDL_GetError())});
  }
  SDL_ClearError();
  return CreatedWindow{window, WindowGl(window, context, made)};
}

}  // namespace vem::native::gl
