// Frame time of the code editor widget: a keystroke plus the repaint, and a
// page scroll, on a 1 MiB source file, a 16 MiB file of ordinary lines and a
// 16 MiB file of one line. Each figure is printed beside the 16.7 ms of a
// frame at 60 Hz. The frames are real ImGui frames without a GPU: the draw
// lists are built, nothing is rasterized.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "imgui.h"
#include "ui/editor/code_editor_view.h"

namespace {

namespace editor = vem::ui::editor;
using vem::workbench::documents::Loaded;
using vem::workbench::documents::OpenDocument;

constexpr ImVec2 kWindow(1280, 800);
constexpr double kFrameMs = 1000.0 / 60.0;

class GreyTheme final : public editor::ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return IM_COL32(40 + index % 200, 60 + index % 150, 80, 255);
  }
};

std::string source_text(std::size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) {
    text += "fn item_" + std::to_string(i) + "(value: u32) -> u32 {\n";
    text += "    // doubles the value and adds " + std::to_string(i) + "\n";
    text += "    let result = value * 2 + " + std::to_string(i) + ";\n";
    text += "    result\n}\n\n";
  }
  return text;
}

std::string ordinary_lines(std::size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) {
    text += "line " + std::to_string(i) + " of an ordinary text file, neither short nor long\n";
  }
  return text;
}

std::string one_line(std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() < bytes)
    text += "word and more words, ";
  return text;
}

// One window's GUI context with the widget drawing a document.
struct EditorFrames {
  ImGuiContext* context = nullptr;
  std::unique_ptr<OpenDocument> doc;
  editor::CodeEditorView view;
  editor::CodeEditorInput input;
  GreyTheme theme;

  EditorFrames(const std::string& path, const std::string& text) {
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = kWindow;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    io.Fonts->AddFontDefault();
    doc = std::make_unique<OpenDocument>(path, Loaded::build(path, text, false, {}, 4, true));
    input.view = 1;
    input.group = 1;
    input.options.minimap = true;
    // A click gives the widget the keyboard focus.
    io.AddMousePosEvent(400, 300);
    frame();
    io.AddMouseButtonEvent(0, true);
    frame();
    io.AddMouseButtonEvent(0, false);
    frame();
    doc->doc.set_cursor(doc->doc.len_chars() / 2, false);
    frame();
    frame();
  }
  ~EditorFrames() { ImGui::DestroyContext(context); }

  void frame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kWindow);
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    editor::CodeEditorOutput out;
    view.draw(ImRect(ImVec2(0, 0), kWindow), *doc, input, theme, out);
    ImGui::End();
    ImGui::Render();
    for (ImTextureData* tex : ImGui::GetPlatformIO().Textures) {
      if (tex->Status == ImTextureStatus_WantCreate || tex->Status == ImTextureStatus_WantUpdates) {
        tex->SetTexID(static_cast<ImTextureID>(1));
        tex->SetStatus(ImTextureStatus_OK);
      } else if (tex->Status == ImTextureStatus_WantDestroy) {
        tex->SetTexID(ImTextureID_Invalid);
        tex->SetStatus(ImTextureStatus_Destroyed);
      }
    }
    editor::apply_editor_actions(*doc, out.actions);
  }
};

// The time column is the frame time in ms; the 60 Hz budget is printed beside it.
void report(benchmark::State& state) {
  state.counters["budget_ms"] = kFrameMs;
}

void keystroke(benchmark::State& state, const std::string& path, const std::string& text,
               bool wrap = false) {
  EditorFrames frames(path, text);
  frames.input.options.word_wrap = wrap;
  for (auto _ : state) {
    ImGui::GetIO().AddInputCharacter('a');
    frames.frame();
  }
  state.SetLabel("keystroke and repaint, beside a 16.7 ms frame");
  report(state);
}

void page_scroll(benchmark::State& state, const std::string& path, const std::string& text) {
  EditorFrames frames(path, text);
  bool down = true;
  for (auto _ : state) {
    ImGuiIO& io = ImGui::GetIO();
    io.AddKeyEvent(down ? ImGuiKey_PageDown : ImGuiKey_PageUp, true);
    frames.frame();
    // The release frame draws the view scrolled to the moved caret.
    io.AddKeyEvent(down ? ImGuiKey_PageDown : ImGuiKey_PageUp, false);
    frames.frame();
    down = !down;
  }
  state.SetLabel("page scroll: two frames (key and repaint), beside a 16.7 ms frame");
  report(state);
}

const std::string& source_1m() {
  static const std::string text = source_text(1 << 20);
  return text;
}
const std::string& lines_16m() {
  static const std::string text = ordinary_lines(16 << 20);
  return text;
}
const std::string& line_16m() {
  static const std::string text = one_line(16 << 20);
  return text;
}

void BM_Keystroke_Source1MiB(benchmark::State& s) {
  keystroke(s, "main.rs", source_1m());
}
void BM_Keystroke_Lines16MiB(benchmark::State& s) {
  keystroke(s, "big.txt", lines_16m());
}
void BM_Keystroke_OneLine16MiB(benchmark::State& s) {
  keystroke(s, "line.txt", line_16m());
}
void BM_Keystroke_OneLine16MiB_Wrapped(benchmark::State& s) {
  keystroke(s, "line.txt", line_16m(), true);
}
void BM_PageScroll_Source1MiB(benchmark::State& s) {
  page_scroll(s, "main.rs", source_1m());
}
void BM_PageScroll_Lines16MiB(benchmark::State& s) {
  page_scroll(s, "big.txt", lines_16m());
}
void BM_PageScroll_OneLine16MiB(benchmark::State& s) {
  page_scroll(s, "line.txt", line_16m());
}

BENCHMARK(BM_Keystroke_Source1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_Lines16MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_OneLine16MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_OneLine16MiB_Wrapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageScroll_Source1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageScroll_Lines16MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageScroll_OneLine16MiB)->Unit(benchmark::kMillisecond);

}  // namespace
