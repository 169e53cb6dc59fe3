// The About page (and the Appearance page) painted in each theme by the real OpenGL painter under a
// virtual X display, with the built-in fonts: each picture is written as a PNG
// below the build folder for people to look at, and checked for the panel's
// fill and the window behind it dimmed by the theme's translucent scrim.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl2.h"
#include "imgui.h"
#include "native/desktop/builtin_fonts.h"
#include "native/gl/window_gl.h"
#include "native/support/desktop_session.h"
#include "ui/shell/about_page.h"
#include "ui/shell/appearance_page.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using ui::shell::Rgba;
using ui::shell::Slot;
using ui::shell::Theme;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Pixel {
  int r, g, b;
  friend bool operator<(const Pixel& a, const Pixel& b) {
    return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
  }
};

bool near(const Pixel& p, int r, int g, int b) {
  return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}

// The window's background seen through the scrim: straight alpha, blended
// over the opaque fill.
Pixel dimmed(const Theme& theme) {
  const Rgba bg = theme[Slot::window_bg];
  const Rgba scrim = theme[Slot::modal_scrim];
  const auto mix = [&](int over, int under) {
    return static_cast<int>(std::lround((over * scrim.a + under * (255 - scrim.a)) / 255.0));
  };
  return Pixel{mix(scrim.r, bg.r), mix(scrim.g, bg.g), mix(scrim.b, bg.b)};
}

using Viewport = void (*)(GLint, GLint, GLsizei, GLsizei);
using ClearColor = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
using Clear = void (*)(GLbitfield);
using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);

// Paints a few frames (the first ones upload the glyphs) and reads the last,
// top row first.
std::vector<unsigned char> paint(SDL_Window* window, const gl::WindowGl& gl, const Theme& theme,
                                 const std::function<void()>& view) {
  const auto viewport = reinterpret_cast<Viewport>(SDL_GL_GetProcAddress("glViewport"));
  const auto clear_color = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  const auto read_pixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  ui::shell::install(theme);
  ui::shell::set_current(theme);
  std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int pass = 0; pass < 3; ++pass) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImGui::GetIO().DisplaySize,
                                                  theme.u32(Slot::window_bg));
    view();
    ImGui::Render();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    viewport(0, 0, width, height);
    clear_color(0.5f, 0.0f, 0.5f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    read_pixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl.swap_buffers();
  }
  std::vector<unsigned char> flipped(rgba.size());
  const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
  for (std::size_t y = 0; y < static_cast<std::size_t>(kHeight); ++y)
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * row));
  return flipped;
}

// Paints the page in every theme on the current DISPLAY and checks the
// pictures; what went wrong, or nothing.
std::string paint_every_theme(const fs::path& folder) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("SDL_Init: ") + SDL_GetError();
  std::optional<gl::Display> gl_display;
  gl::WindowAttributes attributes;
  attributes.title = "about";
  attributes.width = kWidth;
  attributes.height = kHeight;
  auto created = gl::create_window(gl_display, attributes);
  if (!created) return created.error();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  if (!ImGui_ImplSDL2_InitForOpenGL(created->window, SDL_GL_GetCurrentContext()) ||
      !ImGui_ImplOpenGL3_Init(created->gl.glsl_version())) {
    return "the painter did not start";
  }
  ui::shell::Fonts fonts(desktop::builtin_fonts(), {});
  fonts.install(ImGui::GetIO().Fonts, nullptr, nullptr);
  ui::shell::set_current_families(&fonts.families());

  std::string failures;
  for (const ui::shell::ThemeId id : ui::shell::kThemeIds) {
    const Theme& theme = ui::shell::theme_of(id);
    ui::shell::AboutView about;
    const std::vector<unsigned char> rgba =
        paint(created->window, created->gl, theme, [&] { about.ui("/home/someone/.config/vemi"); });
    const fs::path png = folder / ("about-" + std::string(theme.key) + ".png");
    if (stbi_write_png(png.c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4) == 0)
      failures += "cannot write " + png.string() + "\n";

    std::set<Pixel> colours;
    bool panel = false, behind = false;
    const Rgba modal = theme[Slot::modal_bg];
    const Pixel scrimmed = dimmed(theme);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      const Pixel p{rgba[i], rgba[i + 1], rgba[i + 2]};
      colours.insert(p);
      panel = panel || near(p, modal.r, modal.g, modal.b);
      behind = behind || near(p, scrimmed.r, scrimmed.g, scrimmed.b);
    }
    // The Appearance page, for people to look at: the miniatures and the
    // current row's frame.
    const std::vector<unsigned char> page = paint(created->window, created->gl, theme, [&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
      ImGui::Begin("appearance", nullptr, ImGuiWindowFlags_NoDecoration);
      ui::shell::appearance_page(theme.key);
      ImGui::End();
    });
    const fs::path page_png = folder / ("appearance-" + std::string(theme.key) + ".png");
    if (stbi_write_png(page_png.c_str(), kWidth, kHeight, 4, page.data(), kWidth * 4) == 0)
      failures += "cannot write " + page_png.string() + "\n";

    if (colours.size() <= 10) failures += std::string(theme.key) + ": nearly one flat colour\n";
    if (!panel) failures += std::string(theme.key) + ": no panel fill\n";
    if (!behind) failures += std::string(theme.key) + ": no dimmed window background\n";
  }
  ui::shell::set_current_families(nullptr);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  return failures;
}

// The painting runs in a child process: the GL driver and the desktop bus
// keep memory until the process ends, which the leak checker would report
// against this test program.
TEST(AboutScreenshot, EveryThemePaintsThePanelOverTheDimmedWindow) {
  test::VirtualDisplay display;
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  const fs::path folder = fs::path(VEMI_EXE).parent_path() / "screenshots";
  fs::create_directories(folder);
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    ::setenv("DISPLAY", display.name().c_str(), 1);
    const std::string failures = paint_every_theme(folder);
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
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(failures, "");
  for (const char* key : {"high-contrast-dark", "dark", "light", "slop-it"})
    EXPECT_TRUE(fs::exists(folder / ("about-" + std::string(key) + ".png"))) << key;
}

}  // namespace
}  // namespace vem::native
