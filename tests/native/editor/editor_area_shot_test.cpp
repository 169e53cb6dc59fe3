// The editor area of a real window under a virtual X display: two groups of
// tabs side by side, a file changed on disk with its banner, and the find bar
// with matches, written as a PNG under the build folder for people to look
// at.

#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/support/temp_tree.h"
#include "native/desktop/builtin_fonts.h"
#include "native/gl/window_gl.h"
#include "native/support/desktop_session.h"
#include "native/support/run_program.h"
#include "native/window/host_window.h"
#include "ui/shell/fonts.h"
#include "ui/shell/installed_theme.h"
#include "ui/shell/workbench_ui.h"
#include "vemi_test_paths.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using workbench::session::Workbench;

// The window shell's root view with the window's theme and fonts, as the
// host's own client installs them.
class ShellClient final : public host::WindowClient {
 public:
  explicit ShellClient(std::unique_ptr<Workbench> workbench) : ui_(std::move(workbench)) {}
  host::WindowId id() const override { return 1; }
  std::optional<std::string> workspace_name() const override { return "editor"; }
  void route(workbench::shell::PassEvents& pass, desktop::Desktop&, bool focused,
             bool close_requested) override {
    theme_.make_current(ui_.workbench().theme());
    if (!fonts_) fonts_.emplace(desktop::builtin_fonts(), std::vector<ui::shell::FontData>{});
    fonts_->follow(ui_.workbench().font_state(), ImGui::GetIO().Fonts);
    ui::shell::set_current_families(&fonts_->families());
    ui_.route(pass, platform_, focused, close_requested, workbench::session::Clock::now());
  }
  void frame(desktop::Desktop&) override { ui_.ui(platform_, workbench::session::Clock::now()); }
  bool close_flag() const override { return false; }
  int theme_id() const override { return static_cast<int>(ui_.workbench().theme()); }
  std::array<float, 4> background() const override { return {0.1f, 0.1f, 0.1f, 1.0f}; }
  void process() override {}
  bool take_attention() override { return false; }
  void quit() override {}
  void shutdown() override {}

  Workbench& workbench() { return ui_.workbench(); }

 private:
  ui::shell::WorkbenchUi ui_;
  std::optional<ui::shell::Fonts> fonts_;
  ui::shell::InstalledTheme theme_;
  test::FakePlatform platform_;
};

bool draw_editor_shot(const std::string& display, const fs::path& import, const fs::path& png) {
  const auto failed = [](const std::string& what) {
    std::fprintf(stderr, "editor area shot: %s\n", what.c_str());
    return false;
  };
  ::setenv("DISPLAY", display.c_str(), 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return failed(SDL_GetError());

  test::TempTree tree;
  const fs::path project = tree.mkdir("project");
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  workbench::session::WorkbenchOptions options;
  options.parts.watching = nullptr;
  auto window = Workbench::in_app(shared, test::make_waker(), std::move(options));
  if (!window->open_workspace(project, workbench::session::Clock::now())) {
    return failed("cannot open the project");
  }
  using workbench::documents::testing::open_text;
  auto& docs = window->documents();
  const std::uint64_t first = docs.groups().active_group_id();
  docs.add_in(open_text("src/main.cpp",
                        "#include <cstdio>\n\nint main() {\n  std::puts(\"hello\");\n"
                        "  return 0;\n}\n"),
              first);
  docs.add_in(open_text("src/util/strings.h", "#pragma once\n\nint count(const char* s);\n"),
              first);
  const std::uint64_t readme =
      docs.add_in(open_text("README.md", "# Project\n\nA hello program.\nhello again\n"), first);
  window->drop_tab(readme, first, workbench::groups::SplitDirection::Right, std::nullopt);
  docs.get_mut("README.md")->disk_state = workbench::documents::DiskState::Changed;
  window->find().query = "hello";
  window->find().open = true;

  std::optional<gl::Display> gl_display;
  gl::WindowAttributes attributes;
  attributes.title = "editor area";
  attributes.width = 1280;
  attributes.height = 720;
  auto created = gl::create_window(gl_display, attributes);
  if (!created) return failed(created.error());
  auto host = window::HostWindow::create(created->window, std::move(created->gl));
  if (!host) return failed(host.error());
  (*host)->client = std::make_unique<ShellClient>(std::move(window));
  for (int i = 0; i < 6; ++i) {
    (*host)->pass(false);
    SDL_PumpEvents();
  }
  fs::remove(png);
  test::run_program(import, {"-window", "root", png.string()}, {{"DISPLAY", display}});
  return fs::exists(png);
}

TEST(EditorAreaShot, TwoGroupsWithABannerAndTheFindBar) {
  test::VirtualDisplay display;
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  const std::optional<fs::path> import = test::find_program("import");
  if (!import) GTEST_SKIP() << "import (ImageMagick) is not installed";
  const fs::path shots = fs::path(VEMI_EXE).parent_path() / "screenshots";
  fs::create_directories(shots);
  const fs::path png = shots / "editor_area_two_groups.png";
  // The GL driver keeps memory until the process ends: the drawing runs in a
  // child that ends without the leak check, and the test reads its outcome.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(draw_editor_shot(display.name(), *import, png) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(png));
}

}  // namespace
}  // namespace vem::native
