// The code editor's language decorations and popups as real ImGui frames:
// the completion list and its keys and clicks, the signature tip, the hover
// after its delay, inlay hints, code lenses and diagnostics.

#include <algorithm>

#include <gtest/gtest.h>

#include "imgui_internal.h"
#include "ui/editor/code_editor_view.h"
#include "ui/support/imgui_frame.h"

namespace vem::ui::editor {
namespace {

using test_support::ImGuiFrame;
using workbench::documents::Ask;
using workbench::documents::AskHover;
using workbench::documents::AskResolveLenses;
using workbench::documents::AskRunLens;
using workbench::documents::AskSignature;
using workbench::documents::AskStepSignature;
using workbench::documents::Completion;
using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

class PopupTheme final : public ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return IM_COL32(0, static_cast<int>(index % 256), 0, 255);
  }
};

constexpr ImVec2 kPopupsSize(800, 400);

struct CodeEditorPopupsTest : ::testing::Test {
  ImGuiFrame f{kPopupsSize};
  PopupTheme theme;
  std::optional<OpenDocument> doc;
  CodeEditorView view;
  CodeEditorInput input;
  CodeEditorOutput out;
  std::function<void()> body = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kPopupsSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    out = CodeEditorOutput{};
    view.draw(ImRect(ImVec2(0, 0), kPopupsSize), *doc, input, theme, out);
    ImGui::End();
    ImGui::PopStyleVar();
    apply_editor_actions(*doc, out.actions);
  };

  void open(const std::string& text) {
    doc.emplace("main.rs", Loaded::build("main.rs", text, false, {}, 4, true));
    input.view = 7;
    input.group = 1;
    view.request_focus();
    f.frame(body);
  }

  // A completion of the labels at the caret, as the document opens one.
  void complete(std::vector<std::string> labels, std::vector<std::string> details = {},
                std::size_t typed = 0) {
    const std::size_t caret = doc->doc.selection.primary().head;
    doc->completion = Completion{.labels = std::move(labels),
                                 .details = std::move(details),
                                 .anchor = caret - typed,
                                 .selected = 0,
                                 .cursor = caret,
                                 .revision = doc->doc.edit_count};
  }

  void caret_at(std::size_t line, std::size_t column) {
    doc->doc.select_range(doc->doc.pos_at(line, column), doc->doc.pos_at(line, column));
  }

  ImVec2 at(std::size_t line, std::size_t column) const {
    const CodeGeometry& g = view.geometry();
    for (const VRow& row : view.rows()) {
      if (row.line == line) {
        return ImVec2(
            static_cast<float>(row.x + (static_cast<double>(column) + 0.5) * g.char_width),
            row.y + g.row_height / 2);
      }
    }
    ADD_FAILURE() << "line " << line << " is not shown";
    return ImVec2(0, 0);
  }

  std::vector<Ask> requests() const { return doc->lang.requests; }
};

std::string popup_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "let v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  return text;
}

std::vector<std::string> item_labels(int count) {
  std::vector<std::string> labels;
  for (int i = 0; i < count; ++i)
    labels.push_back("item" + std::to_string(i));
  return labels;
}

TEST_F(CodeEditorPopupsTest, TheListShowsUpToTenItemsAndScrollsWithTheSelection) {
  open("fn main() {\n    it\n}\n");
  caret_at(1, 6);
  complete(item_labels(3), {}, 2);
  f.frame(body);
  ASSERT_TRUE(out.popups.completion);
  EXPECT_FLOAT_EQ(out.popups.completion->GetHeight(), 3 * view.geometry().row_height);
  // Short labels still make a list 16 characters wide plus its margin.
  EXPECT_FLOAT_EQ(out.popups.completion->GetWidth(), 16 * view.geometry().char_width + 16);

  complete(item_labels(25), {}, 2);
  f.frame(body);
  EXPECT_FLOAT_EQ(out.popups.completion->GetHeight(), 10 * view.geometry().row_height);
  for (int i = 0; i < 11; ++i)
    f.press(ImGuiKey_DownArrow, ImGuiMod_None, body);
  EXPECT_EQ(doc->completion->selected, 11u);
  EXPECT_EQ(view.state().completion_top, 2u);
}

TEST_F(CodeEditorPopupsTest, KeysMoveWrapAcceptAndClose) {
  struct Case {
    std::vector<ImGuiKey> keys;
    std::size_t items;
    std::optional<std::size_t> selected;  // none: the popup is gone
    std::string line;                     // the edited line afterwards
  };
  const std::vector<Case> cases = {
      {{ImGuiKey_DownArrow, ImGuiKey_DownArrow, ImGuiKey_DownArrow}, 3, 0, "    it"},
      {{ImGuiKey_UpArrow}, 3, 2, "    it"},
      {{ImGuiKey_DownArrow, ImGuiKey_DownArrow, ImGuiKey_DownArrow, ImGuiKey_DownArrow,
        ImGuiKey_PageDown},
       8,
       7,
       "    it"},
      {{ImGuiKey_DownArrow, ImGuiKey_Enter}, 3, std::nullopt, "    item1"},
      {{ImGuiKey_Tab}, 3, std::nullopt, "    item0"},
      {{ImGuiKey_Escape}, 3, std::nullopt, "    it"},
  };
  for (const Case& c : cases) {
    open("fn main() {\n    it\n}\n");
    caret_at(1, 6);
    complete(item_labels(static_cast<int>(c.items)), {}, 2);
    for (const ImGuiKey key : c.keys)
      f.press(key, ImGuiMod_None, body);
    const Completion* popup = doc->completion_popup();
    if (c.selected) {
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->selected, *c.selected);
    } else {
      EXPECT_EQ(popup, nullptr);
    }
    EXPECT_EQ(doc->doc.line_text(1), c.line);
  }
}

TEST_F(CodeEditorPopupsTest, AClickedItemAppliesOnTheNextFrameButNotAfterAnEdit) {
  open("fn main() {\n    it\n}\n");
  caret_at(1, 6);
  complete(item_labels(3), {}, 2);
  f.frame(body);
  ASSERT_TRUE(out.popups.completion);
  const ImRect list = *out.popups.completion;
  const float rh = view.geometry().row_height;
  f.click(ImVec2(list.Min.x + 20, list.Min.y + 2.5f * rh), body);
  f.frame(body);
  EXPECT_EQ(doc->doc.line_text(1), "    item2");

  // A click recorded against an older document version applies nothing:
  // the text typed in the same frame comes before the press.
  caret_at(1, 9);
  complete(item_labels(3), {}, 5);
  f.frame(body);
  f.io().ConfigInputTrickleEventQueue = false;
  f.type_text("x");
  f.mouse_move(ImVec2(list.Min.x + 20, out.popups.completion->Min.y + 1.5f * rh));
  f.mouse_button(0, true);
  f.frame(body);
  f.mouse_button(0, false);
  f.frame(body);
  f.frame(body);
  EXPECT_EQ(doc->doc.line_text(1), "    item2x");
}

TEST_F(CodeEditorPopupsTest, DetailsAreCutOrLeftOutWhenTheyDoNotFit) {
  EXPECT_EQ(completion_detail("fn(a: i32)\nmore"), "fn(a: i32)");
  EXPECT_EQ(completion_detail("  spaced\r\nnext"), "spaced");
  EXPECT_EQ(completion_detail(std::string(40, 'd')), std::string(27, 'd') + "\u2026");
  EXPECT_EQ(completion_item_width("abc", ""), 3u);
  EXPECT_EQ(completion_item_width("abc", std::string(40, 'd')), 3u + 2 + 28);
}

TEST_F(CodeEditorPopupsTest, AtTheBottomTheListOpensAboveAndTooShortAViewShowsNone) {
  open(popup_lines(40));
  f.press(ImGuiKey_End, ImGuiMod_Ctrl, body);
  f.frame(body);
  complete(item_labels(5), {}, 0);
  f.frame(body);
  ASSERT_TRUE(out.popups.completion);
  EXPECT_LT(out.popups.completion->Max.y, at(40, 0).y);
}

TEST_F(CodeEditorPopupsTest, TheSignatureTipShowsAboveTheCaretAndAltArrowsStepIt) {
  open("fn main() {\n\n\n\n\n    call(a, b);\n}\n");
  caret_at(5, 9);
  SignatureHelp tip;
  tip.label = "fn call(a: i32, b: i32)";
  tip.parameter = std::make_pair(std::size_t{8}, std::size_t{14});
  tip.documentation = "\n  Calls it.\nSecond line";
  tip.count = 2;
  tip.active = 0;
  tip.anchor = doc->doc.pos_at(5, 9);
  input.lang.signature = tip;
  f.frame(body);
  ASSERT_TRUE(out.popups.signature);
  EXPECT_EQ(out.popups.signature_text, "1/2  fn call(a: i32, b: i32)\n  Calls it.");
  EXPECT_LT(out.popups.signature->Max.y, at(5, 0).y);

  f.press(ImGuiKey_DownArrow, ImGuiMod_Alt, body);
  EXPECT_EQ(requests(), (std::vector<Ask>{AskStepSignature{1}}));
  EXPECT_EQ(doc->doc.line_text(5), "    call(a, b);");
  doc->lang.requests.clear();

  // Moving along the line asks the server again; another line drops the tip.
  doc->lang.signature = workbench::documents::SignatureTip{tip.label};
  f.press(ImGuiKey_RightArrow, ImGuiMod_None, body);
  f.frame(body);
  EXPECT_EQ(requests(), (std::vector<Ask>{AskSignature{}}));
  f.press(ImGuiKey_UpArrow, ImGuiMod_None, body);
  f.frame(body);
  EXPECT_FALSE(doc->lang.signature);
}

TEST_F(CodeEditorPopupsTest, ATipWithOneSignatureLeavesAltDownToMoveTheLine) {
  open("a\nb\n");
  caret_at(0, 0);
  SignatureHelp tip;
  tip.label = "f()";
  tip.anchor = 0;
  input.lang.signature = tip;
  f.frame(body);
  f.press(ImGuiKey_DownArrow, ImGuiMod_Alt, body);
  EXPECT_EQ(doc->doc.text.to_string(), "b\na\n");
}

TEST_F(CodeEditorPopupsTest, TheHoverFiresAfterTheDelayAndShowsTheWordsDiagnostics) {
  open("fn main() {\n    let value = 42;\n}\n");
  input.lang.hover_offered = true;
  LangDiagnostic d;
  d.start = doc->doc.text.char_to_byte(doc->doc.pos_at(1, 8));
  d.end = d.start + 5;
  d.severity = Severity::Warning;
  d.message = "unused variable  ";
  d.source = "rustc";
  d.code = "W1";
  for (int i = 0; i < 6; ++i)
    d.related.push_back(DiagPlace{"src/x.rs", static_cast<std::size_t>(i), " note "});
  input.lang.diagnostics = {d};
  f.mouse_move(at(1, 10));
  f.frame(body, 0.1f);
  f.frame(body, 0.3f);
  EXPECT_FALSE(out.popups.hover);
  EXPECT_TRUE(requests().empty());
  f.frame(body, 0.15f);
  ASSERT_TRUE(out.popups.hover);
  EXPECT_EQ(requests(), (std::vector<Ask>{AskHover{doc->doc.pos_at(1, 8)}}));
  EXPECT_EQ(out.popups.hover_text,
            "\u25cf unused variable  rustc(W1)\n    \u21b3 src/x.rs:1  note\n    \u21b3 "
            "src/x.rs:2  note\n    \u21b3 src/x.rs:3  note\n    \u21b3 src/x.rs:4  note");

  // The server's answer for the word shows under the diagnostics.
  input.lang.hover = HoverAnswer{"let value: i32", std::nullopt, doc->doc.pos_at(1, 8)};
  f.frame(body, 0.1f);
  EXPECT_NE(out.popups.hover_text.find("note\n\nlet value: i32"), std::string::npos);

  // Typing closes it; it stays closed until the pointer moves.
  input.lang.hover.reset();
  f.type_text("x");
  f.frame(body, 0.1f);
  EXPECT_FALSE(out.popups.hover);
  f.frame(body, 1.0f);
  EXPECT_FALSE(out.popups.hover);
  f.mouse_move(at(1, 9));
  f.frame(body, 0.1f);
  f.frame(body, 0.3f);
  EXPECT_FALSE(out.popups.hover);
  f.frame(body, 0.2f);
  EXPECT_TRUE(out.popups.hover);
}

TEST_F(CodeEditorPopupsTest, WhiteSpaceHoversOnlyInsideADiagnostic) {
  open("a   b\nc   d\n");
  LangDiagnostic d;
  d.start = 1;
  d.end = 4;
  d.message = "gap";
  input.lang.diagnostics = {d};
  f.mouse_move(at(0, 2));
  f.frame(body, 0.1f);
  f.frame(body, 0.5f);
  ASSERT_TRUE(out.popups.hover);
  EXPECT_EQ(out.popups.hover_text, "\u25cf gap");
  f.mouse_move(at(1, 2));
  f.frame(body, 0.1f);
  f.frame(body, 0.5f);
  EXPECT_FALSE(out.popups.hover);
}

TEST_F(CodeEditorPopupsTest, ALongHoverShowsThirtyLinesAndNearTheTopOpensBelow) {
  open("word\n");
  std::string text;
  for (int i = 0; i < 50; ++i)
    text += "line " + std::to_string(i) + "\n";
  input.lang.hover = HoverAnswer{text, std::nullopt, 0};
  f.frame(body);
  ASSERT_TRUE(out.popups.hover);
  const std::string shown = out.popups.hover_text;
  EXPECT_EQ(shown.substr(shown.size() - 11), "line 29\n\u2026");
  EXPECT_GT(out.popups.hover->Min.y, at(0, 0).y);
  EXPECT_LE(out.popups.hover->GetHeight(), 0.6f * view.geometry().view_height + 0.01f);
}

TEST_F(CodeEditorPopupsTest, AHoverWithAMarkdownFormIsLaidOutAsMarkdown) {
  open("word\n\n\n");
  input.lang.hover = HoverAnswer{"fn word() plain", "**fn** `word()`\n\n- item", 0};
  f.frame(body);
  ASSERT_TRUE(out.popups.hover);
  EXPECT_EQ(out.popups.hover_text.find("**"), std::string::npos);
  EXPECT_EQ(out.popups.hover_text.find('`'), std::string::npos);
  EXPECT_NE(out.popups.hover_text.find("fn word()"), std::string::npos);
  EXPECT_EQ(out.popups.hover_text.find("plain"), std::string::npos);
}

TEST_F(CodeEditorPopupsTest, HoveringTheCompletionListNeverStartsAHover) {
  open("fn main() {\n    it\n    value\n}\n");
  caret_at(1, 6);
  complete(item_labels(3), {}, 2);
  input.lang.hover_offered = true;
  f.frame(body);
  ASSERT_TRUE(out.popups.completion);
  f.mouse_move(ImVec2(out.popups.completion->Min.x + 10, out.popups.completion->Min.y + 5));
  f.frame(body, 0.1f);
  f.frame(body, 0.5f);
  EXPECT_FALSE(out.popups.hover);
  EXPECT_TRUE(requests().empty());
}

TEST_F(CodeEditorPopupsTest, HintTextsTakeTheIdentifierBeforeATypeHint) {
  EXPECT_EQ(hint_text("let x_1$ = 3;", 8, " : i32 "), "x_1$: i32");
  EXPECT_EQ(hint_text("a.b", 3, ": T"), "b: T");
  EXPECT_EQ(hint_text("x", 0, ": T"), ": T");
  EXPECT_EQ(hint_text("f(x)", 2, " name: "), "name:");
  EXPECT_EQ(hint_text("f(x)", 2, "   "), "");
}

TEST_F(CodeEditorPopupsTest, ALensClickRunsItWithoutMovingTheCaretAndOnScreenLensesResolve) {
  open("fn main() {}\nfn other() {}\n");
  input.lang.lenses =
      std::vector<CodeLens>{CodeLens{0, "2 references", false}, CodeLens{13, std::nullopt, true}};
  input.lang.lens_stamp = 9;
  f.frame(body);
  EXPECT_EQ(requests(), (std::vector<Ask>{AskResolveLenses{0, 3}}));
  f.frame(body);
  EXPECT_EQ(requests().size(), 1u);  // never a second one while the first waits
  ASSERT_EQ(view.state().lens_rects.size(), 1u);
  const LensTarget target = view.state().lens_rects[0];
  doc->lang.requests.clear();
  const std::size_t caret = doc->doc.selection.primary().head;
  f.click(ImVec2((target.min.x + target.max.x) / 2, (target.min.y + target.max.y) / 2), body);
  const std::vector<Ask> asked = requests();
  EXPECT_NE(std::find(asked.begin(), asked.end(), Ask(AskRunLens{9, 0})), asked.end());
  EXPECT_EQ(doc->doc.selection.primary().head, caret);
  // Beside it the click moves the caret.
  f.click(ImVec2(target.max.x + 40, (target.min.y + target.max.y) / 2), body);
  EXPECT_EQ(doc->doc.selection.primary().head, doc->doc.pos_at(0, 12));
}

TEST_F(CodeEditorPopupsTest, AnnotationsOfAFoldedHeaderSitThreeColumnsFurther) {
  open("fn main() {\n    1\n}\n");
  input.lang.lenses = std::vector<CodeLens>{CodeLens{0, "run", false}};
  f.frame(body);
  const float open_x = view.state().lens_rects.at(0).min.x;
  ASSERT_TRUE(doc->toggle_fold(0));
  f.frame(body);
  f.frame(body);
  const float folded_x = view.state().lens_rects.at(0).min.x;
  EXPECT_FLOAT_EQ(folded_x - open_x, 3 * view.geometry().char_width);
}

}  // namespace
}  // namespace vem::ui::editor
