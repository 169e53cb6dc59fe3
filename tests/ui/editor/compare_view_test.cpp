// The compare view drawn in real ImGui frames: both sides follow one scroll
// offset whichever side is scrolled, the first change is shown on opening,
// the keys and header buttons move between changes and close the view, and
// a revert button records the block it puts back.

#include "ui/editor/compare_view.h"

#include <string>

#include <gtest/gtest.h>

#include "ui/support/imgui_frame.h"

namespace vem::ui::editor {
namespace {

using test_support::ImGuiFrame;
using workbench::compare::Compare;
using workbench::compare::CompareKind;
using workbench::compare::Side;
using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

class CompareTheme final : public ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return IM_COL32(static_cast<int>(index % 256), 0, 0, 255);
  }
};

constexpr ImVec2 kCompareSize(1000, 600);

std::string compare_numbered_lines(std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t n = from; n < to; ++n)
    text += "line " + std::to_string(n) + "\n";
  return text;
}

// Old: lines 0..99. The document: five lines added after line 19, and line 60
// changed.
const std::string kCompareOldText = compare_numbered_lines(0, 100);
std::string compare_document_text() {
  std::string text = compare_numbered_lines(0, 20) + "new a\nnew b\nnew c\nnew d\nnew e\n" +
                     compare_numbered_lines(20, 60) + "line sixty\n" +
                     compare_numbered_lines(61, 100);
  return text;
}

struct CompareViewTest : ::testing::Test {
  ImGuiFrame f{kCompareSize};
  CompareTheme theme;
  std::optional<OpenDocument> doc;
  CompareViews views;
  CodeEditorView editor;
  CompareViewOutput out;
  std::vector<CompareAction> recorded;  // every frame's actions
  std::function<void()> body = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kCompareSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("compare", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    out = CompareViewOutput{};
    CompareViewInput input;
    input.view = 7;
    input.group = 1;
    input.font_size = 14.0f;
    views.draw(ImRect(ImVec2(0, 0), kCompareSize), *doc, editor, input, theme, out);
    ImGui::End();
    ImGui::PopStyleVar();
    apply_editor_actions(*doc, out.editor.actions);
    recorded.insert(recorded.end(), out.actions.begin(), out.actions.end());
    (void)apply_compare_actions(*doc, out.actions);
    if (doc->compare)
      doc->compare->refresh(doc->doc.text, doc->doc.edit_count, std::chrono::milliseconds(60));
  };

  void open(const std::string& old_text, const std::string& text) {
    doc.emplace("main.txt", Loaded::build("main.txt", text, false, {}, 4, true));
    doc->compare = std::make_unique<Compare>(Compare::build(
        CompareKind::Disk, old_text, doc->doc.text, doc->doc.edit_count, std::nullopt));
    f.frame(body);
    f.frame(body);
  }

  const DiffState& state() const {
    const DiffState* s = views.state(7);
    EXPECT_NE(s, nullptr);
    static const DiffState kNone;
    return s != nullptr ? *s : kNone;
  }
  CompareLayout layout() const {
    return compare_layout(ImRect(ImVec2(0, 0), kCompareSize), 14.0f, editor.geometry().char_width);
  }
  double row_height() const { return layout().row_height; }
  void wheel(ImVec2 at, float dy) {
    f.mouse_move(at);
    f.io().AddMouseWheelEvent(0, dy);
    f.frame(body);
    f.frame(body);
  }
};

TEST_F(CompareViewTest, OpensWithTheFirstChangeThreeRowsBelowTheTop) {
  open(kCompareOldText, compare_document_text());
  // The first block (the insertion) is row 20.
  EXPECT_EQ(state().current, 20u);
  EXPECT_DOUBLE_EQ(state().scroll, 17 * row_height());
  EXPECT_NEAR(editor.state().scroll.y, 17 * row_height(), 0.5);
  EXPECT_TRUE(recorded.empty());
}

TEST_F(CompareViewTest, AComparisonThatStartsWithAChangeOpensAtTheTop) {
  open("old first\nsame\n", "new first\nsame\n");
  EXPECT_EQ(state().current, std::nullopt);
  EXPECT_DOUBLE_EQ(state().scroll, 0);
}

TEST_F(CompareViewTest, TheWheelOverTheLeftSideScrollsTheDocumentSideToTheAlignedLine) {
  open(kCompareOldText, compare_document_text());
  const double before = state().scroll;
  wheel(ImVec2(200, 300), -4.0f);  // four notches down over the old text
  const double rh = row_height();
  EXPECT_DOUBLE_EQ(state().scroll, before + 4 * 3 * rh);
  const Compare& compare = *doc->compare;
  EXPECT_NEAR(editor.state().scroll.y, compare.side_offset(Side::New, state().scroll, rh), 0.5);
  // Past the insertion the document side is five lines ahead of the old one.
  EXPECT_NEAR(editor.state().scroll.y - compare.side_offset(Side::Old, state().scroll, rh), 5 * rh,
              0.5);
}

TEST_F(CompareViewTest, TheWheelOverTheRightSideMovesBothThroughTheView) {
  open(kCompareOldText, compare_document_text());
  const double before = state().scroll;
  wheel(ImVec2(800, 300), -1.0f);
  EXPECT_DOUBLE_EQ(state().scroll, before + 3 * row_height());
  EXPECT_NEAR(editor.state().scroll.y,
              doc->compare->side_offset(Side::New, state().scroll, row_height()), 0.5);
}

TEST_F(CompareViewTest, ScrollingTheEditorMovesTheOldSide) {
  open(kCompareOldText, compare_document_text());
  // The editor has the focus; its caret goes far down and the editor follows it.
  for (int page = 0; page < 4; ++page)
    f.press(ImGuiKey_PageDown, 0, body);
  f.frame(body);
  const double rh = row_height();
  const double editor_y = editor.state().scroll.y;
  ASSERT_GT(editor_y, 40 * rh);
  EXPECT_NEAR(state().scroll, doc->compare->row_space_of_new(editor_y, rh), 0.5);
  // The old side shows the line that is level with the document's.
  EXPECT_NEAR(doc->compare->side_offset(Side::New, state().scroll, rh), editor_y, 0.5);
}

TEST_F(CompareViewTest, F7AndShiftF7GoBetweenChangesAndPlaceTheCaret) {
  open(kCompareOldText, compare_document_text());
  f.press(ImGuiKey_F7, 0, body);
  // The second block is the changed line 60, row 65; the caret goes to its
  // document line.
  EXPECT_EQ(state().current, 65u);
  EXPECT_DOUBLE_EQ(state().scroll, 62 * row_height());
  EXPECT_EQ(doc->doc.line_col(doc->doc.selection.primary().head).first, 65u);
  f.press(ImGuiKey_F7, 0, body);
  EXPECT_EQ(state().current, 20u);  // wraps to the first
  f.press(ImGuiKey_F7, ImGuiMod_Shift, body);
  EXPECT_EQ(state().current, 65u);  // and back to the last
}

TEST_F(CompareViewTest, EscapeClosesTheComparison) {
  open(kCompareOldText, compare_document_text());
  f.press(ImGuiKey_Escape, 0, body);
  EXPECT_EQ(recorded, (std::vector<CompareAction>{compare_act::Close{}}));
  EXPECT_EQ(doc->compare, nullptr);
  EXPECT_EQ(views.state(7), nullptr);
}

TEST_F(CompareViewTest, TheRevertButtonRecordsItsBlockAndPutsItBack) {
  open(kCompareOldText, compare_document_text());
  const CompareLayout l = layout();
  const Compare& compare = *doc->compare;
  const double rh = l.row_height;
  // The insertion at row 20 has no old lines: its button sits half a row
  // up, on the gap line before old line 20.
  const double left_offset = compare.side_offset(Side::Old, state().scroll, rh);
  const double y = std::round(20 * rh + l.content_top + 4 - left_offset) - rh / 2;
  const workbench::compare::Block block = *compare.block_at(20);
  const std::uint64_t version = compare.version;
  f.click(ImVec2(l.mid - 12, static_cast<float>(y + rh / 2)), body);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], (CompareAction{compare_act::Revert{block, version}}));
  EXPECT_EQ(doc->doc.text.to_string(),
            compare_numbered_lines(0, 60) + "line sixty\n" + compare_numbered_lines(61, 100));
  // The comparison follows: one change left.
  EXPECT_EQ(doc->compare->change_count, 1u);
  // The button kept the keyboard focus with the editor: F7 goes on from there.
  f.press(ImGuiKey_F7, 0, body);
  EXPECT_EQ(state().current, 60u);
}

TEST_F(CompareViewTest, NoRevertWhileTheRowsAreOlderThanTheDocument) {
  open(kCompareOldText, compare_document_text());
  Compare& compare = *doc->compare;
  const workbench::compare::Block block = *compare.block_at(20);
  std::vector<CompareAction> stale{compare_act::Revert{block, compare.version}};
  doc->doc.replace_ranges({vem::editor::document::Repl{"x", 0, 0}});
  doc->after_edit();
  const std::string text = doc->doc.text.to_string();
  EXPECT_FALSE(apply_compare_actions(*doc, stale));
  EXPECT_EQ(doc->doc.text.to_string(), text);
}

TEST_F(CompareViewTest, TheCloseButtonAndNoDifferences) {
  open("same\n", "same\n");
  EXPECT_EQ(doc->compare->change_count, 0u);
  f.press(ImGuiKey_F7, 0, body);
  EXPECT_TRUE(recorded.empty());
  // "Close" is the rightmost header button.
  f.click(ImVec2(kCompareSize.x - 25, 17), body);
  EXPECT_EQ(recorded, (std::vector<CompareAction>{compare_act::Close{}}));
}

TEST_F(CompareViewTest, TheOldSideSelectsAndCopiesWithoutTouchingTheDocument) {
  open(kCompareOldText, compare_document_text());
  ImGui::SetClipboardText("before");
  const CompareLayout l = layout();
  // The first row shown is old line 17.
  const double left_offset = doc->compare->side_offset(Side::Old, state().scroll, l.row_height);
  const float y =
      static_cast<float>(17 * l.row_height + l.content_top + 4 - left_offset + l.row_height / 2);
  f.click(ImVec2(l.mid - 60, y), body);  // past the line's end: an empty selection
  f.press(ImGuiKey_C, ImGuiMod_Ctrl, body);
  EXPECT_STREQ(ImGui::GetClipboardText(), "before");
  f.press(ImGuiKey_A, ImGuiMod_Ctrl, body);
  ASSERT_TRUE(state().selection.has_value());
  EXPECT_EQ(*state().selection, std::pair(std::size_t{0}, doc->compare->old_text.len_chars()));
  f.press(ImGuiKey_C, ImGuiMod_Ctrl, body);
  EXPECT_EQ(std::string(ImGui::GetClipboardText()), kCompareOldText);
  EXPECT_EQ(doc->doc.text.to_string(), compare_document_text());
  // Escape on the left side closes the comparison too.
  f.press(ImGuiKey_Escape, 0, body);
  EXPECT_EQ(doc->compare, nullptr);
}

TEST_F(CompareViewTest, LoadingWithoutAComparison) {
  doc.emplace("main.txt", Loaded::build("main.txt", "x\n", false, {}, 4, true));
  f.frame(body);
  EXPECT_EQ(views.state(7), nullptr);
  EXPECT_TRUE(recorded.empty());
}

TEST(CompareRefreshRule, SmallTextsFollowAtOnceLargeOnesAfterAPause) {
  using namespace std::chrono_literals;
  CompareRefresh refresh;
  const auto start = std::chrono::steady_clock::now();
  OpenDocument small("a.txt", Loaded::build("a.txt", "a\n", false, {}, 4, true));
  small.compare = std::make_unique<Compare>(
      Compare::build(CompareKind::Disk, "a\n", small.doc.text, small.doc.edit_count, std::nullopt));
  small.doc.replace_ranges({vem::editor::document::Repl{"b", 0, 1}});
  EXPECT_EQ(refresh.follow(small, start), std::nullopt);
  EXPECT_EQ(small.compare->version, small.doc.edit_count);

  const std::string big(0x80001, 'x');
  OpenDocument large("b.txt", Loaded::build("b.txt", big, false, {}, 4, true));
  large.compare = std::make_unique<Compare>(
      Compare::build(CompareKind::Disk, "", large.doc.text, large.doc.edit_count, std::nullopt));
  const std::uint64_t before = large.compare->version;
  large.doc.replace_ranges({vem::editor::document::Repl{"y", 0, 1}});
  const auto wait = refresh.follow(large, start);
  ASSERT_TRUE(wait.has_value());
  EXPECT_EQ(*wait, std::chrono::steady_clock::duration(200ms));
  EXPECT_EQ(large.compare->version, before);
  EXPECT_TRUE(refresh.follow(large, start + 150ms).has_value());
  EXPECT_EQ(refresh.follow(large, start + 200ms), std::nullopt);
  EXPECT_EQ(large.compare->version, large.doc.edit_count);
}

}  // namespace
}  // namespace vem::ui::editor
