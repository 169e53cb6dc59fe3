// The editor area of a real window under a virtual X display: two groups of
// tabs side by side, a file changed on disk with its banner, and the find bar
// with matches, written as a PNG under the build folder for people to look
// at.

#include <gtest/gtest.h>
#include <imgui.h>

#include "core/support/temp_tree.h"
#include "native/desktop/builtin_fonts.h"
#include "native/support/window_shot.h"
#include "ui/shell/fonts.h"
#include "ui/shell/installed_theme.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using workbench::session::Workbench;

// The window shell's root view with the window's theme and fonts, as the
// host's own client installs them.
class ShellClient final : public test::DrawingClient {
 public:
  explicit ShellClient(std::unique_ptr<Workbench> workbench)
      : DrawingClient("editor"), ui_(std::move(workbench)) {}
  void route(workbench::shell::PassEvents& pass, desktop::Desktop&, bool focused,
             bool close_requested) override {
    theme_.make_current(ui_.workbench().theme());
    if (!fonts_) fonts_.emplace(desktop::builtin_fonts(), std::vector<ui::shell::FontData>{});
    fonts_->follow(ui_.workbench().font_state(), ImGui::GetIO().Fonts);
    ui::shell::set_current_families(&fonts_->families());
    ui_.route(pass, platform_, focused, close_requested, workbench::session::Clock::now());
  }
  void frame(desktop::Desktop&) override { ui_.ui(platform_, workbench::session::Clock::now()); }
  int theme_id() const override { return static_cast<int>(ui_.workbench().theme()); }

  Workbench& workbench() { return ui_.workbench(); }

 private:
  ui::shell::WorkbenchUi ui_;
  std::optional<ui::shell::Fonts> fonts_;
  ui::shell::InstalledTheme theme_;
  test::FakePlatform platform_;
};

bool draw_editor_shot(const test::ShotPlace& place) {
  if (!test::start_shot_video("editor area", place.display)) return false;

  test::TempTree tree;
  const fs::path project = tree.mkdir("project");
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  workbench::session::WorkbenchOptions options;
  options.parts.watching = nullptr;
  auto window = Workbench::in_app(shared, test::make_waker(), std::move(options));
  if (!window->open_workspace(project, workbench::session::Clock::now())) {
    return test::shot_failed("editor area", "cannot open the project");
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

  test::ShotWindow shot("editor area", place);
  if (!shot.open(1280, 720)) return false;
  shot.show(std::make_unique<ShellClient>(std::move(window)));
  return shot.shoot("editor_area_two_groups.png", 6);
}

using EditorAreaShot = test::WindowShotTest;

TEST_F(EditorAreaShot, TwoGroupsWithABannerAndTheFindBar) {
  EXPECT_TRUE(drawn_in_child(draw_editor_shot, {"editor_area_two_groups.png"}));
}

}  // namespace
}  // namespace vem::native
