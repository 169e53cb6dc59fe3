// The open form painted by the real OpenGL painter under a virtual X display:
// the clone form with each source and while it runs, the commit form and the
// new agent task form. Each picture is written as a PNG below the build folder
// for people to look at, and checked for the form's fill over the dimmed
// window.

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "native/support/desktop_session.h"
#include "native/support/offscreen_paint.h"
#include "ui/forms/form_view.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
namespace wf = workbench::forms;
using ui::shell::Rgba;
using ui::shell::Slot;

constexpr int kFormShotWidth = 1000;
constexpr int kFormShotHeight = 720;

wf::CommitFile commit_change(std::string path, core::git::ChangeKind kind, bool ticked = true) {
  wf::CommitFile file;
  file.path = std::move(path);
  file.kind = kind;
  file.ticked = ticked;
  return file;
}

struct FormShot {
  const char* name;
  wf::Form form;
};

std::vector<FormShot> form_shots() {
  std::vector<FormShot> shots;
  wf::CloneForm url;
  url.url = "https://example.com/team/widgets.git";
  url.location = "/home/someone/src";
  url.folder = "widgets";
  shots.push_back({"clone-url", wf::Form{url}});

  wf::CloneForm github;
  github.github = true;
  github.location = "/home/someone/src";
  github.folder = "tools";
  github.picker.accounts = {"someone", "work-account"};
  github.picker.gh_active = "someone";
  github.picker.account = "someone";
  github.picker.owners = {"someone", "example-org"};
  github.picker.owner = "someone";
  github.picker.selected = "someone/tools";
  github.picker.repos = {{"someone/api-server", "The service behind the API", false, false},
                         {"someone/tools", "Small command-line helpers", true, false},
                         {"someone/fork-of-lib", std::nullopt, false, true},
                         {"someone/notes", "Notes and drafts", true, true}};
  shots.push_back({"clone-github", wf::Form{github}});

  wf::CloneForm running = url;
  running.busy = true;
  running.progress = "Receiving objects";
  running.has_percent = true;
  running.percent = 40;
  shots.push_back({"clone-running", wf::Form{running}});

  wf::CommitForm commit;
  commit.branch = "main";
  commit.files = {commit_change("src/main.cpp", core::git::ChangeKind::Modified),
                  commit_change("src/new_file.cpp", core::git::ChangeKind::Added),
                  commit_change("docs/old.md", core::git::ChangeKind::Deleted, false),
                  commit_change("notes.txt", core::git::ChangeKind::Untracked)};
  wf::CommitFile renamed = commit_change("new/a.rs", core::git::ChangeKind::Renamed);
  renamed.old_path = "old/a.rs";
  commit.files.push_back(renamed);
  commit.message = "Fix the parser's end of line";
  commit.error = "The message must not be empty.";
  shots.push_back({"commit", wf::Form{commit}});

  wf::NewTask task;
  task.title = "Speed up the search";
  task.description = "Index the files once and keep the index up to date.";
  task.base = "main";
  task.start = true;
  shots.push_back({"new-task", wf::Form{task}});
  return shots;
}

std::string paint_forms(const test::PaintFrames& paint, const fs::path& folder) {
  const ui::shell::Theme& theme = ui::shell::theme_of(ui::shell::ThemeId::Dark);
  const ui::forms::Colours colours = [&](int index) {
    return theme.colours[static_cast<std::size_t>(index)].u32();
  };
  const ui::forms::ProfileChoices profiles = {{"dev", "Development"}};
  std::string failures;
  for (FormShot& shot : form_shots()) {
    wf::FormSlot slot;
    slot.open(shot.form);
    ui::forms::FormView view;
    const std::vector<unsigned char> rgba = paint(theme, [&] {
      view.ui(ImVec2(0, 0), ImVec2(kFormShotWidth, kFormShotHeight), slot, colours, profiles);
    });
    const fs::path png = folder / ("form-" + std::string(shot.name) + ".png");
    if (!test::write_png(png, kFormShotWidth, kFormShotHeight, rgba)) {
      failures += "cannot write " + png.string() + "\n";
    }
    const Rgba fill = theme[Slot::modal_bg];
    const ui::forms::FormGeometry geometry = ui::forms::form_geometry(
        *slot.form(), ImVec2(0, 0), ImVec2(kFormShotWidth, kFormShotHeight));
    // A point inside the form window, left of its rows, and one of the
    // backdrop above it.
    const auto pixel = [&](float x, float y) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * kFormShotWidth + static_cast<std::size_t>(x)) * 4;
      return std::array<int, 3>{rgba[at], rgba[at + 1], rgba[at + 2]};
    };
    const auto inside = pixel(geometry.min.x + 6, geometry.min.y + 40);
    if (std::abs(inside[0] - fill.r) > 2 || std::abs(inside[1] - fill.g) > 2 ||
        std::abs(inside[2] - fill.b) > 2) {
      failures += std::string(shot.name) + ": no form fill\n";
    }
    const Rgba bg = theme[Slot::window_bg];
    const auto behind = pixel(4, 4);
    if (behind == std::array<int, 3>{bg.r, bg.g, bg.b} && theme[Slot::modal_scrim].a > 0) {
      failures += std::string(shot.name) + ": the window behind is not dimmed\n";
    }
  }
  return failures;
}

TEST(FormScreenshot, FormsPaintOverTheDimmedWindow) {
  test::VirtualDisplay display;
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  const fs::path folder = fs::path(VEMI_EXE).parent_path() / "screenshots";
  fs::create_directories(folder);
  const std::string failures = test::paint_in_child(
      display.name(), kFormShotWidth, kFormShotHeight,
      [&](const test::PaintFrames& paint) { return paint_forms(paint, folder); });
  EXPECT_EQ(failures, "");
  for (const char* name : {"clone-url", "clone-github", "clone-running", "commit", "new-task"})
    EXPECT_TRUE(fs::exists(folder / ("form-" + std::string(name) + ".png"))) << name;
}

}  // namespace
}  // namespace vem::native
