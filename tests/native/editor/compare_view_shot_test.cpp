// The compare view drawn by the real painter under a virtual X display: an
// older text of a Rust file on the left, the edited document on the right,
// with changed lines, changed words, a gap where lines were added and the
// revert buttons between the sides, in the Dark theme, written as a PNG under
// the build folder for people to look at.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/wait.h>
#include <unistd.h>

#include "native/editor/editor_shot_support.h"
#include "native/gl/window_gl.h"
#include "native/support/desktop_session.h"
#include "native/support/run_program.h"
#include "native/window/host_window.h"
#include "ui/editor/compare_view.h"
#include "ui/shell/theme.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

// The sample as it was on disk: the document since renamed a variable,
// added two lines and dropped the comment.
std::string compare_shot_old_text() {
  std::string text = test_shots::kRustSample;
  const auto replace = [&](const std::string& from, const std::string& to) {
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace("    let mut words: Vec<_> = counts.iter().collect();\n",
          "    let mut list: Vec<_> = counts.iter().collect();\n");
  replace("    words.sort_by(", "    list.sort_by(");
  replace(
      "        let key = word.to_lowercase();\n"
      "        *counts.entry(key).or_insert(0) += 1;\n",
      "        *counts.entry(word.to_lowercase()).or_insert(0) += 1;\n");
  return text;
}

std::string compare_shot_new_text() {
  std::string text = test_shots::kRustSample;
  const std::string comment = "    // 0x2A is the answer\n";
  if (const auto at = text.find(comment); at != std::string::npos) text.erase(at, comment.size());
  return text;
}

class CompareClient final : public host::WindowClient {
 public:
  explicit CompareClient(OpenDocument& doc) : doc_(doc) {}
  host::WindowId id() const override { return 1; }
  std::optional<std::string> workspace_name() const override { return "compare"; }
  void route(workbench::shell::PassEvents&, desktop::Desktop&, bool, bool) override {}
  void frame(desktop::Desktop&) override {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("compare", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ui::editor::CompareViewInput input;
    input.view = 1;
    input.group = 1;
    input.font_size = 15.0f;
    ui::editor::CompareViewOutput out;
    views_.draw(ImRect(ImVec2(0, 0), size), doc_, editor_, input, theme_, out);
    ImGui::End();
    ImGui::PopStyleVar();
    ui::editor::apply_editor_actions(doc_, out.editor.actions);
  }
  bool close_flag() const override { return false; }
  int theme_id() const override { return 1; }
  std::array<float, 4> background() const override { return {0.1f, 0.1f, 0.1f, 1.0f}; }
  void process() override {}
  bool take_attention() override { return false; }
  void quit() override {}
  void shutdown() override {}

 private:
  OpenDocument& doc_;
  ui::editor::CompareViews views_;
  ui::editor::CodeEditorView editor_;
  test_shots::DarkTheme theme_;
};

bool draw_compare_shot(const std::string& display, const fs::path& import, const fs::path& png) {
  const auto failed = [](const std::string& what) {
    std::fprintf(stderr, "compare view shot: %s\n", what.c_str());
    return false;
  };
  ::setenv("DISPLAY", display.c_str(), 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return failed(SDL_GetError());
  const std::string text = compare_shot_new_text();
  OpenDocument doc("src/main.rs", Loaded::build("src/main.rs", text, false, {}, 4, true));
  doc.compare = std::make_unique<workbench::compare::Compare>(workbench::compare::Compare::build(
      workbench::compare::CompareKind::Disk, compare_shot_old_text(), doc.doc.text,
      doc.doc.edit_count, doc.language));

  std::optional<gl::Display> gl_display;
  gl::WindowAttributes attributes;
  attributes.title = "compare view";
  attributes.width = 1100;
  attributes.height = 520;
  auto created = gl::create_window(gl_display, attributes);
  if (!created) return failed(created.error());
  auto host = window::HostWindow::create(created->window, std::move(created->gl));
  if (!host) return failed(host.error());
  const char* mono = "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf";
  if (fs::exists(mono)) {
    if (ImFont* font = ImGui::GetIO().Fonts->AddFontFromFileTTF(mono, 15.0f)) {
      ImGui::GetIO().FontDefault = font;
    }
  }
  (*host)->client = std::make_unique<CompareClient>(doc);
  for (int i = 0; i < 6; ++i) {
    (*host)->pass(false);
    SDL_PumpEvents();
  }
  fs::remove(png);
  test::run_program(import, {"-window", "root", png.string()}, {{"DISPLAY", display}});
  return fs::exists(png) || failed("no shot");
}

TEST(CompareViewShot, AnEditedRustFileBesideItsDiskText) {
  test::VirtualDisplay display;
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  const std::optional<fs::path> import = test::find_program("import");
  if (!import) GTEST_SKIP() << "import (ImageMagick) is not installed";
  const fs::path shots = fs::path(VEMI_EXE).parent_path() / "screenshots";
  fs::create_directories(shots);
  const fs::path png = shots / "compare_view.png";
  // The GL driver keeps memory until the process ends: the drawing runs in a
  // child that ends without the leak check, and the test reads its outcome.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(draw_compare_shot(display.name(), *import, png) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(png));
}

}  // namespace
}  // namespace vem::native
