#include "native/window/host_window.h"

#include <string>

#include <SDL_opengl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl2.h>
#include <imgui_internal.h>

#include "native/window/pass_input.h"
#include "native/window/paste_text.h"

namespace vem::native::window {
namespace {

// The few GL calls of the host itself, looked up through the context library.
struct GlCalls {
  void (*viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
  void (*clear_color)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void (*clear)(GLbitfield) = nullptr;
};

const GlCalls& gl_calls() {
  static const GlCalls calls = [] {
    GlCalls c;
    c.viewport = reinterpret_cast<decltype(c.viewport)>(SDL_GL_GetProcAddress("glViewport"));
    c.clear_color =
        reinterpret_cast<decltype(c.clear_color)>(SDL_GL_GetProcAddress("glClearColor"));
    c.clear = reinterpret_cast<decltype(c.clear)>(SDL_GL_GetProcAddress("glClear"));
    return c;
  }();
  return calls;
}

// The GUI's paste reads the clipboard through SDL and gets the text with its
// line feeds alone. The text lives until the next paste of the UI thread.
const char* clipboard_for_paste(ImGuiContext*) {
  static std::string text;
  char* clipboard = SDL_GetClipboardText();
  std::optional<std::string> pasted = paste_text(clipboard ? clipboard : "");
  SDL_free(clipboard);
  if (!pasted) return nullptr;
  text = std::move(*pasted);
  return text.c_str();
}

// The toolkit hands queued input to one frame at a time (a press and its
// release in one burst take two frames), and a popup that sizes itself stays
// hidden in the frame it opens: either needs a pass that no event would ask
// for.
bool needs_another_pass() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  if (!g.InputEventsQueue.empty()) return true;
  for (const ImGuiWindow* window : g.Windows) {
    if (window->Active &&
        (window->HiddenFramesCanSkipItems > 0 || window->HiddenFramesCannotSkipItems > 0)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::expected<std::unique_ptr<HostWindow>, std::string> HostWindow::create(SDL_Window* window,
                                                                           gl::WindowGl gl) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx);
  ImGuiIO& io = ImGui::GetIO();
  // Layout lives in the project's state, never in a file in the working folder.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext())) {
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
    return std::unexpected(std::string("cannot set up painting: the SDL2 integration failed"));
  }
  ImGui::GetPlatformIO().Platform_GetClipboardTextFn = clipboard_for_paste;
  if (!ImGui_ImplOpenGL3_Init(gl.glsl_version())) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
    return std::unexpected(std::string("cannot set up painting: the OpenGL painter failed"));
  }
  return std::unique_ptr<HostWindow>(new HostWindow(window, std::move(gl), ctx));
}

HostWindow::HostWindow(SDL_Window* window, gl::WindowGl gl, ImGuiContext* ctx)
    : window_(window), gl_(std::in_place, std::move(gl)), ctx_(ctx) {}

HostWindow::~HostWindow() {
  // The client goes before the GUI context it may hold handles of.
  client.reset();
  ImGui::SetCurrentContext(ctx_);
  // A painter not released (its context could not be made current) still
  // frees its memory; its GL objects go with the context.
  if (painter_) ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(ctx_);
  gl_.reset();
  SDL_DestroyWindow(window_);
}

void HostWindow::release_painter() {
  if (!painter_ || !gl_->make_current()) return;
  ImGui::SetCurrentContext(ctx_);
  ImGui_ImplOpenGL3_Shutdown();
  painter_ = false;
}

bool HostWindow::minimized() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool HostWindow::visible() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

void HostWindow::refresh_geometry() {
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &width, &height);
  int top = 0, left = 0;
  // The outer rectangle's corner: the frame the window manager added, when known.
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  geometry = core::config::WindowGeometry{
      static_cast<float>(x - left), static_cast<float>(y - top), static_cast<float>(width),
      static_cast<float>(height), (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0};
}

void HostWindow::apply_title(const std::optional<std::string>& workspace) {
  std::string title = workspace ? fmt::format("{} \u2014 vemi", *workspace) : std::string("vemi");
  if (title == title_) return;
  SDL_SetWindowTitle(window_, title.c_str());
  title_ = std::move(title);
}

void HostWindow::pass(bool skip_paint) {
  next_repaint.reset();
  if (closing) return;

  ImGui::SetCurrentContext(ctx_);
  const bool current = gl_->make_current();
  // The shell routes the pass's input before the toolkit sees any of it.
  workbench::shell::PassEvents pass;
  pass.events.reserve(input_.size());
  for (const SDL_Event& event : input_)
    pass.events.push_back(pass_event(event));
  pass.time = static_cast<double>(SDL_GetTicks64()) / 1000.0;
  pass.pointer_held = SDL_GetMouseState(nullptr, nullptr) != 0;
  const bool close_requested = std::exchange(close_requested_, false);
  const bool focused = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  if (client) client->route(pass, desktop_, focused, close_requested);
  bool had_input = false;
  for (std::size_t i = 0; i < input_.size(); ++i) {
    if (pass.events[i].removed) continue;
    ImGui_ImplSDL2_ProcessEvent(&input_[i]);
    had_input = true;
  }
  input_.clear();

  passes_->fetch_add(1);
  if (current && painter_) ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (client) client->frame(desktop_);
  ImGui::Render();
  // What input changed (a page a button switched, a layer a click closed) is
  // drawn by the frame after the one that read the input; without it the
  // window would show the old state until the next event.
  if (had_input || needs_another_pass()) next_repaint = Clock::now();

  refresh_geometry();
  if (client) apply_title(client->workspace_name());

  if (client && client->close_flag()) {
    closing = true;
    return;
  }
  if (client && applied_theme_ != client->theme_id()) {
    // SDL2 has no per-window theme preference for the decorations; the id is
    // kept so a change is noticed once.
    applied_theme_ = client->theme_id();
  }
  // Texture changes of a frame that is not painted stay queued in the GUI
  // context until the next painted frame.
  if (skip_paint || !current || !painter_) return;

  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  const std::array<float, 4> background =
      client ? client->background() : std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f};
  const GlCalls& calls = gl_calls();
  if (calls.viewport && calls.clear_color && calls.clear) {
    calls.viewport(0, 0, width, height);
    calls.clear_color(background[0], background[1], background[2], background[3]);
    calls.clear(GL_COLOR_BUFFER_BIT);
  }
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  gl_->swap_buffers();
  if (!shown) {
    shown = true;
    SDL_ShowWindow(window_);
  }
}

}  // namespace vem::native::window
