#include "ui/editor/code_editor_view.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "imgui_internal.h"
#include "ui/support/imgui_frame.h"

namespace vem::ui::editor {
namespace {

using test_support::ImGuiFrame;
using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

class FixedTheme final : public ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return IM_COL32(0, static_cast<int>(index % 256), 0, 255);
  }
};

constexpr ImVec2 kSize(800, 400);

struct CodeEditorViewTest : ::testing::Test {
  ImGuiFrame f{kSize};
  FixedTheme theme;
  std::optional<OpenDocument> doc;
  CodeEditorView view;
  CodeEditorInput input;
  CodeEditorOutput out;
  std::vector<CodeEditorOutput> outputs;  // of every frame
  std::function<void()> body = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    out = CodeEditorOutput{};
    view.draw(ImRect(ImVec2(0, 0), kSize), *doc, input, theme, out);
    ImGui::End();
    ImGui::PopStyleVar();
    input.ime.clear();
    apply_editor_actions(*doc, out.actions);
    outputs.push_back(out);
  };

  void open(const std::string& text, const std::string& path = "main.rs") {
    doc.emplace(path, Loaded::build(path, text, false, {}, 4, true));
    input.view = 7;
    input.group = 1;
    f.frame(body);
  }

  std::size_t pos(std::size_t line, std::size_t column) const {
    return doc->doc.pos_at(line, column);
  }

  // The screen point of a line and column on the rows of the last frame.
  ImVec2 at(std::size_t line, std::size_t column) const {
    const CodeGeometry& g = view.geometry();
    for (const VRow& row : view.rows()) {
      if (row.line == line && row.start_col <= column &&
          (!row.next_col || column < *row.next_col)) {
        return ImVec2(static_cast<float>(row.x + static_cast<double>(column) * g.char_width + 1.0),
                      row.y + g.row_height / 2);
      }
    }
    ADD_FAILURE() << "line " << line << " is not shown";
    return ImVec2(0, 0);
  }

  std::vector<std::pair<std::size_t, std::size_t>> ranges() const {
    std::vector<std::pair<std::size_t, std::size_t>> out_ranges;
    for (const auto& r : doc->doc.selection.ranges())
      out_ranges.emplace_back(r.anchor, r.head);
    return out_ranges;
  }

  // Long enough that the next press starts a new click count.
  void pause() { f.frame(body, 1.0f); }

  std::vector<std::size_t> shown_lines() const {
    std::vector<std::size_t> lines;
    for (const VRow& row : view.rows())
      lines.push_back(row.line);
    return lines;
  }
};

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST_F(CodeEditorViewTest, ClicksPlaceExtendAndSelectWordsAndLines) {
  open("fn main() {\n    let value = 42;\n}\n");
  f.click(at(1, 9), body);
  EXPECT_EQ(ranges(), (std::vector<std::pair<std::size_t, std::size_t>>{{pos(1, 9), pos(1, 9)}}));
  EXPECT_TRUE(out.focused);

  f.click(at(0, 3), ImGuiMod_Shift, body);
  EXPECT_EQ(ranges(), (std::vector<std::pair<std::size_t, std::size_t>>{{pos(1, 9), pos(0, 3)}}));

  f.multi_click(at(1, 10), 2, body);
  EXPECT_EQ(doc->doc.selected_text(), "value");

  pause();
  f.multi_click(at(1, 10), 3, body);
  EXPECT_EQ(doc->doc.selected_text(), "    let value = 42;\n");
}

TEST_F(CodeEditorViewTest, DragSelectsAndAltShiftDragSelectsAColumn) {
  open("alpha\nbravo\ncharlie\ndelta\n");
  f.drag(at(0, 1), at(2, 3), 0, body);
  EXPECT_EQ(ranges(), (std::vector<std::pair<std::size_t, std::size_t>>{{pos(0, 1), pos(2, 3)}}));

  pause();
  f.drag(at(0, 1), at(2, 3), ImGuiMod_Alt | ImGuiMod_Shift, body);
  EXPECT_EQ(ranges(), (std::vector<std::pair<std::size_t, std::size_t>>{
                          {pos(0, 1), pos(0, 3)}, {pos(1, 1), pos(1, 3)}, {pos(2, 1), pos(2, 3)}}));
  EXPECT_EQ(doc->doc.selected_text(), "lp\nra\nha");
}

TEST_F(CodeEditorViewTest, DraggingTheSelectionMovesItAndAClickInsideCollapsesIt) {
  open("one two three\n");
  f.multi_click(at(0, 5), 2, body);
  ASSERT_EQ(doc->doc.selected_text(), "two");
  // A press inside the selection without moving puts the caret there.
  pause();
  f.click(at(0, 5), body);
  EXPECT_EQ(ranges(), (std::vector<std::pair<std::size_t, std::size_t>>{{pos(0, 5), pos(0, 5)}}));

  pause();
  f.multi_click(at(0, 5), 2, body);
  pause();
  f.drag(at(0, 5), at(0, 13), 0, body);
  f.frame(body);  // the drop lands at the start of the next frame
  EXPECT_EQ(doc->doc.text.to_string(), "one  threetwo\n");
  EXPECT_EQ(doc->doc.selected_text(), "two");
}

TEST_F(CodeEditorViewTest, CtrlAltClickAddsCursorsThatTypeTogether) {
  open("a\nb\nc\n");
  f.click(at(0, 1), body);
  f.click(at(2, 1), ImGuiMod_Ctrl | ImGuiMod_Alt, body);
  ASSERT_EQ(doc->doc.selection.ranges().size(), 2u);
  f.type_text("xy");
  f.frame(body);
  EXPECT_EQ(doc->doc.text.to_string(), "axy\nb\ncxy\n");
  f.press(ImGuiKey_Backspace, 0, body);
  EXPECT_EQ(doc->doc.text.to_string(), "ax\nb\ncx\n");
}

TEST_F(CodeEditorViewTest, KeysEditMoveAndUndo) {
  open("let x = 1;\n");
  f.click(at(0, 10), body);
  f.type_text("(");
  f.frame(body);
  EXPECT_EQ(doc->doc.text.to_string(), "let x = 1;()\n");  // auto-paired
  f.press(ImGuiKey_Enter, 0, body);
  EXPECT_EQ(doc->doc.len_lines(), 3u);
  f.press(ImGuiKey_Z, ImGuiMod_Ctrl, body);
  EXPECT_EQ(doc->doc.text.to_string(), "let x = 1;()\n");
  f.press(ImGuiKey_Home, 0, body);
  EXPECT_EQ(doc->doc.selection.primary().head, 0u);
  f.press(ImGuiKey_End, ImGuiMod_Shift, body);
  EXPECT_EQ(doc->doc.selected_text(), "let x = 1;()");
  f.press(ImGuiKey_Slash, ImGuiMod_Ctrl, body);
  EXPECT_EQ(doc->doc.text.to_string(), "// let x = 1;()\n");
}

TEST_F(CodeEditorViewTest, AltArrowsMoveLinesAddCursorsAndDuplicate) {
  const struct {
    ImGuiKeyChord mods;
    std::string text;
    std::size_t ranges;
  } cases[] = {
      {ImGuiMod_Alt, "b\na\nc", 1},
      {ImGuiMod_Alt | ImGuiMod_Shift, "a\nb\nc", 2},
      {ImGuiMod_Ctrl | ImGuiMod_Shift, "a\nb\nc", 2},
      {ImGuiMod_Ctrl | ImGuiMod_Shift | ImGuiMod_Alt, "a\nb\nb\nc", 1},
  };
  for (const auto& c : cases) {
    open("a\nb\nc");
    f.click(at(1, 1), body);
    f.press(ImGuiKey_UpArrow, c.mods, body);
    EXPECT_EQ(doc->doc.text.to_string(), c.text) << c.mods;
    EXPECT_EQ(doc->doc.selection.ranges().size(), c.ranges) << c.mods;
    pause();
  }
}

TEST_F(CodeEditorViewTest, UpAndDownStopAtTheEndsOfTheText) {
  for (const bool wrap : {false, true}) {
    input.options.word_wrap = wrap;
    open("first line\nlast line");
    f.click(at(0, 3), body);
    f.press(ImGuiKey_UpArrow, 0, body);
    EXPECT_EQ(doc->doc.selection.primary().head, 0u) << wrap;
    f.press(ImGuiKey_DownArrow, 0, body);
    f.press(ImGuiKey_DownArrow, 0, body);
    EXPECT_EQ(doc->doc.selection.primary().head, doc->doc.len_chars()) << wrap;
    pause();
  }
}

TEST_F(CodeEditorViewTest, TheScrollBarJumpsFromTheTrackButNotFromTheThumb) {
  open(numbered_lines(1000));
  const CodeGeometry g = view.geometry();
  ASSERT_GT(view.state().max_scroll_y, 0.0);
  // The thumb is at the top: pressing it keeps the scroll.
  f.click(ImVec2(g.right + 5, g.top + 5), body);
  EXPECT_EQ(view.state().scroll.y, 0.0);
  // Pressing the track near the bottom centres the thumb there.
  f.click(ImVec2(g.right + 5, g.bottom - 1), body);
  f.frame(body);
  EXPECT_GT(view.state().scroll.y, 0.9 * view.state().max_scroll_y);
  EXPECT_GT(view.rows().front().line, 900u);
}

TEST_F(CodeEditorViewTest, AMiddleClickAsksForThePrimarySelectionUnlessTheFileIsDeleted) {
  for (const bool deleted : {false, true}) {
    input.deleted_in_worktree = deleted;
    open("alpha\nbeta\n");
    outputs.clear();
    f.click(at(1, 2), 0, body, ImGuiMouseButton_Middle);
    const bool asked = std::any_of(outputs.begin(), outputs.end(),
                                   [](const CodeEditorOutput& o) { return o.paste_primary; });
    EXPECT_EQ(asked, !deleted);
    EXPECT_EQ(doc->doc.selection.primary().head, deleted ? 0u : pos(1, 2));
    pause();
  }
}

TEST_F(CodeEditorViewTest, ASelectionMadeWithoutAnEditBecomesThePrimarySelection) {
  open("let value = 42;\n");
  f.click(at(0, 1), body);
  pause();
  outputs.clear();
  f.multi_click(at(0, 6), 2, body);
  f.frame(body);
  std::optional<std::string> published;
  for (const auto& o : outputs) {
    if (o.primary_selection) published = o.primary_selection;
  }
  EXPECT_EQ(published, "value");
}

TEST_F(CodeEditorViewTest, CtrlClickOnALinkAsksToOpenIt) {
  open("// see https://example.org/docs for more\n");
  f.click(at(0, 12), ImGuiMod_Ctrl, body);
  std::vector<std::string> urls;
  for (const auto& o : outputs)
    urls.insert(urls.end(), o.open_urls.begin(), o.open_urls.end());
  EXPECT_EQ(urls, std::vector<std::string>{"https://example.org/docs"});
  EXPECT_EQ(doc->doc.selection.primary().head, 12u);
}

TEST_F(CodeEditorViewTest, TheInputMethodFollowsTheCaretOrTheTopLeftCorner) {
  open(numbered_lines(300));
  f.click(at(2, 3), body);
  const ImVec2 caret = GImGui->PlatformImeData.InputPos;
  EXPECT_NEAR(caret.x, at(2, 3).x - 1.0f, 1.0f);
  EXPECT_TRUE(GImGui->PlatformImeData.WantVisible);
  // Scrolled away from the caret: the text area's top-left corner.
  view.state().scroll.y = 200 * view.geometry().row_height;
  f.frame(body);
  EXPECT_EQ(GImGui->PlatformImeData.InputPos.x, view.geometry().text_left);
  EXPECT_EQ(GImGui->PlatformImeData.InputPos.y, view.geometry().top);
}

TEST_F(CodeEditorViewTest, CtrlSlashInJsonIsConsumedAndChangesNothing) {
  open("{\"a\": 1}\n", "data.json");
  f.click(at(0, 2), body);
  f.press(ImGuiKey_Slash, ImGuiMod_Ctrl, body);
  EXPECT_EQ(doc->doc.text.to_string(), "{\"a\": 1}\n");
}

TEST_F(CodeEditorViewTest, InputMethodCompositionShowsThenCommits) {
  open("ab\n");
  f.click(at(0, 1), body);
  input.ime.push_back(ImeEvent{ImeEvent::Kind::Preedit, "\u304b"});
  f.frame(body);
  ASSERT_TRUE(view.state().preedit);
  EXPECT_EQ(view.state().preedit->text, "\u304b");
  EXPECT_EQ(view.state().preedit->pos, 1u);
  EXPECT_EQ(doc->doc.text.to_string(), "ab\n");  // not part of the text yet

  // The platform delivers the commit as typed text: it goes in unchanged.
  f.type_text("\u304b\u306a");
  f.frame(body);
  EXPECT_FALSE(view.state().preedit);
  EXPECT_EQ(doc->doc.text.to_string(), "a\u304b\u306ab\n");

  input.ime.push_back(ImeEvent{ImeEvent::Kind::Preedit, "("});
  f.frame(body);
  input.ime.push_back(ImeEvent{ImeEvent::Kind::Commit, "("});
  f.frame(body);
  EXPECT_FALSE(view.state().preedit);
  EXPECT_EQ(doc->doc.text.to_string(), "a\u304b\u306a(b\n");  // no auto-pair

  input.ime.push_back(ImeEvent{ImeEvent::Kind::Preedit, "x"});
  f.frame(body);
  ASSERT_TRUE(view.state().preedit);
  f.click(at(0, 0), body);  // the caret moves away: the composition is dropped
  EXPECT_FALSE(view.state().preedit);
}

TEST_F(CodeEditorViewTest, CaretIsScrolledIntoViewAndScrollRequestsAreTaken) {
  open(numbered_lines(300));
  f.click(at(0, 0), body);
  f.press(ImGuiKey_End, ImGuiMod_Ctrl, body);
  f.frame(body);
  ASSERT_FALSE(view.rows().empty());
  EXPECT_EQ(view.rows().back().line, 300u);
  EXPECT_GT(doc->top_line, 250u);

  doc->scroll_to = 100;
  f.frame(body);
  EXPECT_FALSE(doc->scroll_to);
  EXPECT_EQ(doc->top_line, 100u);
  f.frame(body);
  EXPECT_EQ(view.rows().front().line, 100u);

  // Past the end: the last line at the top.
  doc->scroll_to = 5000;
  f.frame(body);
  f.frame(body);
  EXPECT_EQ(view.rows().front().line, 300u);
}

TEST_F(CodeEditorViewTest, FoldsHideRowsAndTheGutterChevronUnfolds) {
  open("fn a() {\n    one;\n    two;\n}\nfn b() {}\n");
  ASSERT_TRUE(doc->toggle_fold(0));
  f.frame(body);
  EXPECT_EQ(shown_lines(), (std::vector<std::size_t>{0, 3, 4, 5}));
  // The fold toggle zone of the header row.
  const CodeGeometry& g = view.geometry();
  const VRow& header = view.rows().front();
  f.click(ImVec2(g.text_left - 0.9f * g.char_width, header.y + g.row_height / 2), body);
  EXPECT_EQ(shown_lines(), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(CodeEditorViewTest, GutterClicksToggleBookmarksAndAskForBreakpoints) {
  open("a\nb\nc\n");
  const CodeGeometry& g = view.geometry();
  const float left = g.text_left - g.gutter_width;
  f.click(ImVec2(left + 0.5f * g.char_width, at(1, 0).y), body);
  EXPECT_TRUE(doc->bookmarks.has(1));
  f.click(ImVec2(left + 2.0f * g.char_width, at(2, 0).y), body);
  bool asked = false;
  for (const auto& o : outputs) {
    for (const auto& [path, line] : o.breakpoint_toggles)
      asked = asked || (path == "main.rs" && line == 2);
  }
  EXPECT_TRUE(asked);
  EXPECT_EQ(ranges(), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}}));  // caret stays
}

TEST_F(CodeEditorViewTest, WrappedLinesShowAsSegmentsAndClicksHitTheirColumns) {
  input.options.word_wrap = true;
  std::string words;
  for (int i = 0; i < 60; ++i)
    words += "word" + std::to_string(i) + " ";
  open(words + "\nshort\n");
  const auto lines = shown_lines();
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines.front(), 0u);
  EXPECT_GT(std::count(lines.begin(), lines.end(), 0u), 1);
  const VRow second = view.rows()[1];
  ASSERT_EQ(second.line, 0u);
  ASSERT_FALSE(second.first);
  f.click(at(0, second.start_col + 2), body);
  EXPECT_EQ(doc->doc.selection.primary().head, second.start_char + 2);
  // Down moves by one visual row, keeping the column within the segment.
  f.press(ImGuiKey_DownArrow, 0, body);
  EXPECT_EQ(doc->doc.selection.primary().head, view.rows()[2].start_char + 2);
}

TEST_F(CodeEditorViewTest, AVeryLongLineIsDrawnTypedIntoAndHit) {
  std::string line(1 << 20, 'x');
  open(line + "\n");
  f.click(at(0, 5), body);
  EXPECT_EQ(doc->doc.selection.primary().head, 5u);
  f.press(ImGuiKey_End, 0, body);
  f.type_text("!");
  f.frame(body);
  f.frame(body);  // the caret moved by the typing is revealed in the next frame
  EXPECT_EQ(doc->doc.line_text(0).back(), '!');
  // The view scrolled to the caret at the end of the line.
  EXPECT_GT(view.state().scroll.x, 1000.0f);
  f.click(at(0, (1 << 20) - 2), body);
  EXPECT_EQ(doc->doc.selection.primary().head, static_cast<std::size_t>((1 << 20) - 2));
}

TEST_F(CodeEditorViewTest, RightClickOutsideTheSelectionMovesTheCaretInsideKeepsIt) {
  open("hello world\n");
  f.multi_click(at(0, 2), 2, body);
  ASSERT_EQ(doc->doc.selected_text(), "hello");
  pause();
  f.click(at(0, 3), 0, body, ImGuiMouseButton_Right);
  EXPECT_EQ(doc->doc.selected_text(), "hello");
  f.press(ImGuiKey_Escape, 0, body);  // closes the menu
  f.click(at(0, 8), 0, body, ImGuiMouseButton_Right);
  EXPECT_EQ(ranges(), (std::vector<std::pair<std::size_t, std::size_t>>{{8, 8}}));
}

TEST_F(CodeEditorViewTest, CopyPutsTheCaretLineOnTheClipboardAndPasteInsertsIt) {
  open("first\nsecond\n");
  f.click(at(0, 2), body);
  f.press(ImGuiKey_C, ImGuiMod_Ctrl, body);
  EXPECT_STREQ(ImGui::GetClipboardText(), "first\n");
  f.press(ImGuiKey_End, 0, body);
  f.press(ImGuiKey_V, ImGuiMod_Ctrl, body);
  EXPECT_EQ(doc->doc.line_text(0), "firstfirst");
}

}  // namespace
}  // namespace vem::ui::editor
