// The change preview: its texts, where it opens, and its buttons and closing
// in real frames over a window whose document has change marks.

#include "ui/editor/change_preview.h"

#include <thread>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "ui/support/imgui_frame.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::ui::editor {
namespace {

using test_support::ImGuiFrame;
using vem::editor::changes::ChangeKind;
using workbench::documents::testing::open_text;
using workbench::session::Workbench;

std::string preview_numbered(std::size_t count) {
  std::string text;
  for (std::size_t n = 1; n <= count; ++n)
    text += "l" + std::to_string(n) + "\n";
  return text;
}

TEST(ChangePreviewTexts, LongChangesAreShortened) {
  EXPECT_EQ(shorten_change_text("a\r\nb\n"), "a\nb");
  const std::string thirty = shorten_change_text(preview_numbered(30));
  EXPECT_TRUE(thirty.starts_with("l1\nl2\n"));
  EXPECT_TRUE(thirty.ends_with("l12\n\u2026 18 more lines")) << thirty;
  EXPECT_TRUE(shorten_change_text(preview_numbered(13)).ends_with("l12\n\u2026 1 more line"));
  EXPECT_EQ(shorten_change_text(preview_numbered(12)),
            "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\nl12");
  EXPECT_EQ(shorten_change_text("l1\nl2"), "l1\nl2");
  EXPECT_EQ(change_preview_header(ChangeKind::Modified, 0, 3), "Modified \u2014 change 1 of 3");
  EXPECT_EQ(change_preview_header(ChangeKind::Added, 2, 3), "Added \u2014 change 3 of 3");
  EXPECT_EQ(change_preview_header(ChangeKind::Deleted, 1, 2), "Deleted \u2014 change 2 of 2");
}

TEST(ChangePreviewTexts, StaysInsideTheDocument) {
  const ImRect rect(ImVec2(100, 50), ImVec2(900, 600));
  EXPECT_EQ(change_preview_position(ImVec2(300, 200), rect).x, 300);
  EXPECT_EQ(change_preview_position(ImVec2(300, 200), rect).y, 200);
  EXPECT_EQ(change_preview_position(ImVec2(20, 590), rect).x, 100);
  EXPECT_EQ(change_preview_position(ImVec2(20, 590), rect).y, 540);
}

class PreviewTheme final : public ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return IM_COL32(0, 0, static_cast<int>(index % 256), 255);
  }
};

constexpr ImVec2 kPreviewArea(900, 600);
const std::string kCommitted = "one\ntwo\nthree\nfour\nfive\n";
const std::string kWorking = "one\nTWO\nthree\nfour\nfive\nsix\n";

struct ChangePreviewTest : ::testing::Test {
  test::TempTree tree;
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  ImGuiFrame f{kPreviewArea};
  PreviewTheme theme;
  ChangePreview preview;
  std::uint64_t view = 0;
  const ImRect rect{ImVec2(0, 0), kPreviewArea};

  void SetUp() override {
    view = window->documents().add_in(open_text("a.txt", kWorking),
                                      window->documents().groups().active_group_id());
    workbench::documents::OpenDocument& doc = *window->documents().get_mut("a.txt");
    doc.git_marks.base = vem::editor::text::Rope(kCommitted);
    doc.git_marks.changes =
        vem::editor::changes::line_changes(kCommitted, kWorking, std::chrono::milliseconds(100));
    doc.git_marks.version = doc.doc.edit_count;
  }

  std::function<void()> body = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kPreviewArea);
    ImGui::Begin("doc", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    preview.draw(*window, *window->documents().get("a.txt"), view, rect, theme);
    ImGui::End();
    locate_buttons();
    (void)preview.apply(*window);
  };
  // Where the preview's buttons were drawn, read inside the frame where the
  // font is current. The button row is the last one.
  ImRect area;
  ImVec2 buttons[4];
  void locate_buttons() {
    ImGuiWindow* shown =
        ImGui::FindWindowByName(("##change-preview-" + std::to_string(view)).c_str());
    if (shown == nullptr) return;
    area = shown->Rect();
    const ImGuiStyle& style = ImGui::GetStyle();
    const char* labels[] = {"Previous", "Next", "Revert", "Open Full Diff"};
    float x = area.Min.x + style.WindowPadding.x;
    const float y = area.Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2;
    for (int i = 0; i < 4; ++i) {
      buttons[i] = ImVec2(x + 6, y);
      x += ImGui::CalcTextSize(labels[i]).x + style.FramePadding.x * 2 + style.ItemSpacing.x;
    }
  }

  void open_at(std::size_t line) {
    preview.open(ChangePopupRequest{view, line, 200, 100});
    // A window that fits its content measures it in its first frame.
    f.frame(body);
    f.frame(body);
  }
  std::string text() const { return window->documents().get("a.txt")->doc.text.to_string(); }
};

TEST_F(ChangePreviewTest, ShowsTheChangeAtTheClickedLine) {
  open_at(1);
  ASSERT_TRUE(preview.popup().has_value());
  EXPECT_EQ(area.Min.x, 200);
  EXPECT_EQ(area.Min.y, 100);
  // A line without a change closes it.
  preview.open(ChangePopupRequest{view, 3, 200, 100});
  f.frame(body);
  EXPECT_FALSE(preview.popup().has_value());
}

TEST_F(ChangePreviewTest, NextStepsToTheFollowingChangeAndWraps) {
  open_at(1);
  // The caret starts on line 0: the next change after it is the one shown.
  for (const std::size_t line : {1u, 5u, 1u}) {
    f.click(buttons[1], body);
    ASSERT_TRUE(preview.popup().has_value());
    EXPECT_EQ(preview.popup()->line, line);
    // The other change's texts give the panel another height.
    f.frame(body);
    f.frame(body);
  }
  f.click(buttons[0], body);
  ASSERT_TRUE(preview.popup().has_value());
  EXPECT_EQ(preview.popup()->line, 5u);
}

TEST_F(ChangePreviewTest, RevertPutsTheCommittedLinesBackAndCloses) {
  open_at(1);
  f.click(buttons[2], body);
  EXPECT_EQ(text(), "one\ntwo\nthree\nfour\nfive\nsix\n");
  EXPECT_FALSE(preview.popup().has_value());
}

TEST_F(ChangePreviewTest, TheOpeningPressDoesNotCloseItTheNextOneOutsideDoes) {
  preview.open(ChangePopupRequest{view, 1, 200, 100});
  f.mouse_move(ImVec2(10, 10));
  f.mouse_button(ImGuiMouseButton_Left, true);
  f.frame(body);
  f.mouse_button(ImGuiMouseButton_Left, false);
  f.frame(body);
  ASSERT_TRUE(preview.popup().has_value());
  f.click(ImVec2(10, 10), body);
  EXPECT_FALSE(preview.popup().has_value());
  EXPECT_EQ(text(), kWorking);
}

TEST_F(ChangePreviewTest, EscapeCloses) {
  open_at(5);
  f.press(ImGuiKey_Escape, 0, body);
  EXPECT_FALSE(preview.popup().has_value());
}

TEST_F(ChangePreviewTest, OpenFullDiffComparesWithTheCommittedVersion) {
  open_at(1);
  f.click(buttons[3], body);
  EXPECT_FALSE(preview.popup().has_value());
  // The comparison is built on the window's "vem-diff" worker and arrives
  // through the inbox.
  for (int i = 0; i < 200 && window->documents().get("a.txt")->compare == nullptr; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    (void)window->process(workbench::session::Clock::now());
  }
  ASSERT_NE(window->documents().get("a.txt")->compare, nullptr);
  EXPECT_EQ(window->documents().get("a.txt")->compare->kind, workbench::compare::CompareKind::Head);
}

}  // namespace
}  // namespace vem::ui::editor
