#include "native/support/offscreen_paint.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl2.h"
#include "core/support/image_fixtures.h"
#include "imgui.h"
#include "native/desktop/builtin_fonts.h"
#include "native/gl/window_gl.h"
#include "ui/shell/fonts.h"

namespace vem::test {
namespace {

using GlViewport = void (*)(GLint, GLint, GLsizei, GLsizei);
using GlClearColor = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
using GlClear = void (*)(GLbitfield);
using GlReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);

std::vector<unsigned char> paint_frames(SDL_Window* window, const native::gl::WindowGl& gl,
                                        int width, int height, const ui::shell::Theme& theme,
                                        const PaintView& view) {
  const auto viewport = reinterpret_cast<GlViewport>(SDL_GL_GetProcAddress("glViewport"));
  const auto clear_color = reinterpret_cast<GlClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  const auto clear = reinterpret_cast<GlClear>(SDL_GL_GetProcAddress("glClear"));
  const auto read_pixels = reinterpret_cast<GlReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  ui::shell::install(theme);
  ui::shell::set_current(theme);
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int pass = 0; pass < 4; ++pass) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImGui::GetIO().DisplaySize,
                                                  theme.u32(ui::shell::Slot::window_bg));
    view();
    ImGui::Render();
    int drawable_width = 0, drawable_height = 0;
    SDL_GL_GetDrawableSize(window, &drawable_width, &drawable_height);
    viewport(0, 0, drawable_width, drawable_height);
    clear_color(0.5f, 0.0f, 0.5f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    read_pixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl.swap_buffers();
  }
  std::vector<unsigned char> flipped(rgba.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return flipped;
}

std::string paint_here(int width, int height,
                       const std::function<std::string(const PaintFrames&)>& body) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("SDL_Init: ") + SDL_GetError();
  std::optional<native::gl::Display> gl_display;
  native::gl::WindowAttributes attributes;
  attributes.title = "screenshot";
  attributes.width = width;
  attributes.height = height;
  auto created = native::gl::create_window(gl_display, attributes);
  if (!created) return created.error();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  if (!ImGui_ImplSDL2_InitForOpenGL(created->window, SDL_GL_GetCurrentContext()) ||
      !ImGui_ImplOpenGL3_Init(created->gl.glsl_version())) {
    return "the painter did not start";
  }
  ui::shell::Fonts fonts(native::desktop::builtin_fonts(), {});
  fonts.install(ImGui::GetIO().Fonts, nullptr, nullptr);
  ui::shell::set_current_families(&fonts.families());
  const std::string failures = body([&](const ui::shell::Theme& theme, const PaintView& view) {
    return paint_frames(created->window, created->gl, width, height, theme, view);
  });
  ui::shell::set_current_families(nullptr);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  return failures;
}

}  // namespace

std::string paint_in_child(const std::string& display, int width, int height,
                           const std::function<std::string(const PaintFrames&)>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(pipe_fds[0]);
    ::setenv("DISPLAY", display.c_str(), 1);
    const std::string failures = paint_here(width, height, body);
    const ssize_t written = ::write(pipe_fds[1], failures.data(), failures.size());
    ::_exit(written == static_cast<ssize_t>(failures.size()) ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string failures;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    failures.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    failures += "the painting child did not end well\n";
  }
  return failures;
}

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<unsigned char>& rgba) {
  const std::string png = encode_png(width, height, 4, rgba);
  std::ofstream out(path, std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return !png.empty() && out.good();
}

}  // namespace vem::test
