// The code editor widget drawn by the real painter under a virtual X display:
// a highlighted Rust file with a selection, a bookmark, a breakpoint, change
// marks, find matches and the minimap, in the Dark theme, written as a PNG
// under the build folder for people to look at.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
#include "ui/editor/code_editor_view.h"
#include "ui/shell/theme.h"
#include "vemi_test_paths.h"

namespace vem::native {
namespace {

namespace fs = std::filesystem;
using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

class EditorClient final : public host::WindowClient {
 public:
  explicit EditorClient(OpenDocument& doc) : doc_(doc) {
    input_.view = 1;
    input_.group = 1;
    input_.options.font_size = 15.0f;
    input_.options.minimap = true;
    input_.marks.bookmarks = {3};
    input_.marks.breakpoints = {14};
    using editor::changes::ChangeKind;
    using editor::changes::LineChange;
    input_.marks.changes = {LineChange{{6, 8}, {6, 7}, ChangeKind::Modified},
                            LineChange{{12, 12}, {11, 12}, ChangeKind::Deleted},
                            LineChange{{20, 22}, {20, 20}, ChangeKind::Added}};
    const std::string text = doc.doc.text.to_string();
    for (std::size_t at = text.find("counts"); at != std::string::npos;
         at = text.find("counts", at + 1)) {
      input_.find.matches.push_back(
          {doc.doc.text.byte_to_char(at), doc.doc.text.byte_to_char(at + 6)});
    }
    input_.find.current = 1;
    view_.request_focus();
  }
  host::WindowId id() const override { return 1; }
  std::optional<std::string> workspace_name() const override { return "editor"; }
  void route(workbench::shell::PassEvents&, desktop::Desktop&, bool, bool) override {}
  void frame(desktop::Desktop&) override {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ui::editor::CodeEditorOutput out;
    view_.draw(ImRect(ImVec2(0, 0), size), doc_, input_, theme_, out);
    ImGui::End();
    ImGui::PopStyleVar();
    ui::editor::apply_editor_actions(doc_, out.actions);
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
  ui::editor::CodeEditorView view_;
  ui::editor::CodeEditorInput input_;
  test_shots::DarkTheme theme_;
};

bool draw_shot(const std::string& display, const fs::path& import, const fs::path& png) {
  const auto failed = [](const std::string& what) {
    std::fprintf(stderr, "code editor shot: %s\n", what.c_str());
    return false;
  };
  ::setenv("DISPLAY", display.c_str(), 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return failed(SDL_GetError());
  OpenDocument doc("src/main.rs",
                   Loaded::build("src/main.rs", test_shots::kRustSample, false, {}, 4, true));
  // A selection from inside line 5 to inside line 7.
  doc.doc.select_range(doc.doc.pos_at(5, 8), doc.doc.pos_at(7, 20));

  std::optional<gl::Display> gl_display;
  gl::WindowAttributes attributes;
  attributes.title = "code editor";
  attributes.width = 900;
  attributes.height = 520;
  auto created = gl::create_window(gl_display, attributes);
  if (!created) return failed(created.error());
  auto host = window::HostWindow::create(created->window, std::move(created->gl));
  if (!host) return failed(host.error());
  // The editor's face when the system has it; ImGui's own font otherwise.
  const char* mono = "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf";
  if (fs::exists(mono)) {
    if (ImFont* font = ImGui::GetIO().Fonts->AddFontFromFileTTF(mono, 15.0f)) {
      ImGui::GetIO().FontDefault = font;
    }
  }
  (*host)->client = std::make_unique<EditorClient>(doc);
  for (int i = 0; i < 6; ++i) {
    (*host)->pass(false);
    SDL_PumpEvents();
  }
  fs::remove(png);
  test::run_program(import, {"-window", "root", png.string()}, {{"DISPLAY", display}});
  return fs::exists(png) || failed("no shot");
}

TEST(CodeEditorShot, HighlightedSourceWithASelection) {
  test::VirtualDisplay display;
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  const std::optional<fs::path> import = test::find_program("import");
  if (!import) GTEST_SKIP() << "import (ImageMagick) is not installed";
  const fs::path shots = fs::path(VEMI_EXE).parent_path() / "screenshots";
  fs::create_directories(shots);
  const fs::path png = shots / "code_editor.png";
  // The GL driver keeps memory until the process ends: the drawing runs in a
  // child that ends without the leak check, and the test reads its outcome.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(draw_shot(display.name(), *import, png) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(png));
}

}  // namespace
}  // namespace vem::native
