// The code editor's language decorations and popups drawn by the real
// painter under a virtual X display: inlay hints, a code lens, diagnostics,
// the completion list, the signature tip and a hover, in the Dark theme,
// written as a PNG under the build folder for people to look at.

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

class PopupsClient final : public host::WindowClient {
 public:
  explicit PopupsClient(OpenDocument& doc) : doc_(doc) {
    input_.view = 1;
    input_.group = 1;
    input_.options.font_size = 15.0f;
    const auto byte_at = [&](std::size_t line, std::size_t column) {
      return doc.doc.text.char_to_byte(doc.doc.pos_at(line, column));
    };
    using ui::editor::CodeLens;
    using ui::editor::InlayHint;
    using ui::editor::LangDiagnostic;
    input_.lang.hints =
        std::vector<InlayHint>{InlayHint{byte_at(4, 18), ": HashMap<String, usize>"},
                               InlayHint{byte_at(6, 15), ": String"}};
    input_.lang.lenses = std::vector<CodeLens>{CodeLens{byte_at(3, 0), "Run | Debug", false}};
    LangDiagnostic unused;
    unused.start = byte_at(13, 8);
    unused.end = byte_at(13, 12);
    unused.severity = workbench::documents::Severity::Warning;
    unused.message = "unused variable: `text`";
    unused.source = "rustc";
    unused.code = "unused_variables";
    unused.related = {ui::editor::DiagPlace{"src/main.rs", 14, "used here by mistake"}};
    LangDiagnostic error;
    error.start = byte_at(22, 15);
    error.end = byte_at(22, 21);
    error.message = "mismatched types";
    LangDiagnostic dead;
    dead.start = byte_at(20, 4);
    dead.end = byte_at(20, 24);
    dead.severity = workbench::documents::Severity::Hint;
    dead.tags = ui::editor::kTagUnnecessary;
    LangDiagnostic note;
    note.start = byte_at(4, 12);
    note.end = byte_at(4, 18);
    note.severity = workbench::documents::Severity::Information;
    note.message = "this map could be built with fold";
    note.source = "clippy";
    input_.lang.diagnostics = {unused, error, dead, note};
    input_.lang.hover = ui::editor::HoverAnswer{
        "let mut counts: HashMap<String, usize>\n\nThe number of times each word appears.",
        "```rust\nlet mut counts: HashMap<String, usize>\n```\n\nThe **number** of times each "
        "`word` appears.",
        doc.doc.pos_at(4, 12)};
    ui::editor::SignatureHelp tip;
    tip.label = "fn word_counts(text: &str) -> HashMap<String, usize>";
    tip.parameter = std::make_pair(std::size_t{15}, std::size_t{25});
    tip.documentation = "Counts the words of a text, ignoring case.";
    tip.anchor = doc.doc.pos_at(14, 31);
    input_.lang.signature = tip;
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

bool draw_popups_shot(const std::string& display, const fs::path& import, const fs::path& png) {
  const auto failed = [](const std::string& what) {
    std::fprintf(stderr, "code editor popups shot: %s\n", what.c_str());
    return false;
  };
  ::setenv("DISPLAY", display.c_str(), 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return failed(SDL_GetError());
  OpenDocument doc("src/main.rs",
                   Loaded::build("src/main.rs", test_shots::kRustSample, false, {}, 4, true));
  // The caret inside a call, with a completion of the word before it.
  const std::size_t caret = doc.doc.pos_at(14, 31);
  doc.doc.select_range(caret, caret);
  doc.completion = workbench::documents::Completion{
      .labels = {"text", "to_lowercase", "to_owned", "to_string", "trim"},
      .details = {"&str", "fn(&self) -> String", "fn(&self) -> T", "fn(&self) -> String",
                  "fn(&self) -> &str"},
      .anchor = caret - 2,
      .selected = 0,
      .cursor = caret,
      .revision = doc.doc.edit_count};

  std::optional<gl::Display> gl_display;
  gl::WindowAttributes attributes;
  attributes.title = "code editor popups";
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
  (*host)->client = std::make_unique<PopupsClient>(doc);
  for (int i = 0; i < 6; ++i) {
    (*host)->pass(false);
    SDL_PumpEvents();
  }
  fs::remove(png);
  test::run_program(import, {"-window", "root", png.string()}, {{"DISPLAY", display}});
  return fs::exists(png) || failed("no shot");
}

TEST(CodeEditorPopupsShot, CompletionSignatureHoverAndDiagnostics) {
  test::VirtualDisplay display;
  if (!display.missing().empty()) GTEST_SKIP() << display.missing();
  const std::optional<fs::path> import = test::find_program("import");
  if (!import) GTEST_SKIP() << "import (ImageMagick) is not installed";
  const fs::path shots = fs::path(VEMI_EXE).parent_path() / "screenshots";
  fs::create_directories(shots);
  const fs::path png = shots / "code_editor_popups.png";
  // The GL driver keeps memory until the process ends: the drawing runs in a
  // child that ends without the leak check, and the test reads its outcome.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(draw_popups_shot(display.name(), *import, png) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(png));
}

}  // namespace
}  // namespace vem::native
