// The editor area drawn in real frames over a window with open documents:
// what pointer and keys make it ask of the Workbench.

#include "ui/editor/editor_view.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "ui/editor/editor_field.h"
#include "ui/shell/shell_widgets.h"
#include "ui/support/imgui_frame.h"
#include "ui/support/index_theme.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/shell/apply_actions.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::ui::editor {
namespace {

namespace ws = workbench::shell;
namespace edit = workbench::shell::edit;
using test_support::ImGuiFrame;
using workbench::documents::testing::open_text;
using workbench::session::Clock;

constexpr ImVec2 kArea(800, 500);

struct EditorViewTest : ::testing::Test {
  test::TempTree tree;
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  ImGuiFrame f{kArea};
  test_support::IndexInRedTheme theme;
  EditorView view;
  std::vector<ws::Action> actions;
  ws::WorkbenchTargets targets;
  test::FakePlatform platform;

  workbench::groups::EditorGroups& groups() { return window->documents().groups(); }
  std::uint64_t open(const std::string& path, const std::string& text = "text\n") {
    return window->documents().add_in(open_text(path, text), groups().active_group_id());
  }
  // One frame that draws and records only.
  std::function<void()> drawing = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kArea);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar();
    view.ui(ImRect(ImVec2(0, 0), kArea), *window, EditorFrame{theme, false, nullptr, {}}, actions);
    ImGui::End();
  };
  // A whole frame: the pass's requests are carried out after the drawing.
  std::function<void()> whole = [this] {
    EditorView::before_pass(*window);
    drawing();
    ws::apply_actions(actions, *window, targets, platform, Clock::now());
    view.after_pass(*window);
  };
  std::vector<ws::EditorRequest> requests() const {
    std::vector<ws::EditorRequest> out;
    for (const ws::Action& action : actions)
      if (const auto* editor = std::get_if<ws::act::Editor>(&action))
        out.push_back(editor->request);
    return out;
  }
  bool asked(const ws::EditorRequest& request) const {
    const std::vector<ws::EditorRequest> all = requests();
    return std::find(all.begin(), all.end(), request) != all.end();
  }
  ImRect tab_rect(std::size_t group_index, std::uint64_t view_id) const {
    for (const auto& [id, rect] : view.frames().at(group_index).tabs)
      if (id == view_id) return rect;
    ADD_FAILURE() << "no tab " << view_id;
    return {};
  }
  void press_and_release(int button, ImVec2 pos, const std::function<void()>& body) {
    f.mouse_move(pos);
    f.frame(body);
    f.mouse_button(button, true);
    f.frame(body);
    f.mouse_button(button, false);
    f.frame(body);
  }
};

TEST_F(EditorViewTest, AGroupWithoutTabsInvitesADrop) {
  f.frame(drawing);
  ASSERT_EQ(view.frames().size(), 1u);
  EXPECT_TRUE(view.frames()[0].tabs.empty());
  EXPECT_EQ(view.frames()[0].strip.Max.y, 31);
  EXPECT_EQ(view.frames()[0].content.Min.y, 31);
}

TEST_F(EditorViewTest, PressingATabActivatesItAndMiddleClickCloses) {
  const std::uint64_t a = open("src/a.txt");
  const std::uint64_t b = open("lib/a.txt");
  f.frame(drawing);
  // Same names in two folders: both labels carry their folder, so both are wider.
  const ImRect first = tab_rect(0, a);
  EXPECT_GT(first.GetWidth(), 130.0f);
  EXPECT_LE(first.GetWidth(), 298.0f);
  f.mouse_move(first.GetCenter());
  f.frame(drawing);
  f.mouse_button(0, true);
  f.frame(drawing);
  EXPECT_TRUE(asked(edit::ActivateTab{a}));  // on the press, before the release
  f.mouse_button(0, false);
  f.frame(drawing);
  actions.clear();
  press_and_release(2, tab_rect(0, b).GetCenter(), drawing);
  EXPECT_TRUE(asked(edit::CloseViews{{b}}));
}

TEST_F(EditorViewTest, TheCloseButtonClosesItsTab) {
  open("a.txt");
  const std::uint64_t b = open("b.txt");
  f.frame(drawing);
  const ImRect tab = tab_rect(0, b);
  f.click(ImVec2(tab.Max.x - 15, tab.GetCenter().y), drawing);
  EXPECT_EQ(requests(), std::vector<ws::EditorRequest>{edit::CloseViews{{b}}});
}

TEST_F(EditorViewTest, TheTabMenuOffersCloseGroupOnlyWithSeveralGroups) {
  const std::uint64_t a = open("a.txt");
  f.frame(whole);
  const auto menu_rows = [&] {
    press_and_release(1, tab_rect(0, a).GetCenter(), whole);
    f.frame(whole);  // a popup sizes itself in its second frame
    ImGuiContext& g = *ImGui::GetCurrentContext();
    EXPECT_FALSE(g.OpenPopupStack.empty());
    if (g.OpenPopupStack.empty()) return 0.0f;
    return g.OpenPopupStack.back().Window->ContentSize.y;
  };
  const float one_group = menu_rows();
  // "Split Right": the sixth row, after two separators.
  ImGuiWindow* menu = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  const float row_y =
      menu->DC.CursorStartPos.y + spacing + 5 * (27 + spacing) + 2 * (9 + spacing) + 13;
  f.click(ImVec2(menu->Pos.x + 60, row_y), whole);
  ASSERT_EQ(groups().groups().size(), 2u);
  const float two_groups = menu_rows();
  EXPECT_NEAR(two_groups - one_group, 27 + spacing, 0.5f);
}

TEST_F(EditorViewTest, ATabDraggedToAnEdgeOfAnotherGroupSplitsIt) {
  const std::uint64_t a = open("a.txt");
  open("b.txt");
  f.frame(drawing);
  const ImRect tab = tab_rect(0, a);
  f.mouse_move(tab.GetCenter());
  f.frame(drawing);
  f.mouse_button(0, true);
  f.frame(drawing);
  ASSERT_TRUE(view.tab_drag());
  f.mouse_move(ImVec2(tab.GetCenter().x + 3, tab.GetCenter().y));  // within 6 points
  f.frame(drawing);
  EXPECT_FALSE(view.tab_drag()->moved);
  f.mouse_move(ImVec2(kArea.x - 20, 250));
  f.frame(drawing);
  EXPECT_TRUE(view.tab_drag()->moved);
  actions.clear();
  f.mouse_button(0, false);
  f.frame(drawing);
  EXPECT_FALSE(view.tab_drag());
  EXPECT_TRUE(asked(edit::DropTab{a, groups().active_group_id(),
                                  workbench::groups::SplitDirection::Right, std::nullopt}));
}

TEST_F(EditorViewTest, AShortDragDropsNothing) {
  const std::uint64_t a = open("a.txt");
  open("b.txt");
  f.frame(drawing);
  const ImVec2 at = tab_rect(0, a).GetCenter();
  f.mouse_move(at);
  f.frame(drawing);
  f.mouse_button(0, true);
  f.frame(drawing);
  f.mouse_move(ImVec2(at.x + 4, at.y + 4));
  f.frame(drawing);
  actions.clear();
  f.mouse_button(0, false);
  f.frame(drawing);
  for (const ws::EditorRequest& request : requests())
    EXPECT_FALSE(std::holds_alternative<edit::DropTab>(request));
}

TEST_F(EditorViewTest, DisksBannerButtonsNameTheirChoice) {
  open("a.txt");
  window->documents().get_mut("a.txt")->disk_state = workbench::documents::DiskState::Changed;
  f.frame(drawing);
  // The buttons from the right: Overwrite, Load, Compare; click the leftmost.
  const float overwrite = shell::text_width("Overwrite Disk with Mine", shell::kBodyText) + 20;
  const float load = shell::text_width("Load Disk Version (undoable)", shell::kBodyText) + 20;
  const float compare = shell::text_width("Compare", shell::kBodyText) + 20;
  const float compare_centre = kArea.x - 10 - overwrite - 8 - load - 8 - compare / 2;
  f.click(ImVec2(compare_centre, 31 + 37.0f / 2), drawing);
  EXPECT_EQ(requests(),
            (std::vector<ws::EditorRequest>{edit::Disk{"a.txt", edit::DiskChoice::Compare}}));
  actions.clear();
  window->documents().get_mut("a.txt")->disk_state = workbench::documents::DiskState::Deleted;
  const float recreate = shell::text_width("Save to Recreate", shell::kBodyText) + 20;
  f.click(ImVec2(kArea.x - 10 - recreate / 2, 31 + 37.0f / 2), drawing);
  EXPECT_EQ(
      requests(),
      (std::vector<ws::EditorRequest>{edit::Disk{"a.txt", edit::DiskChoice::SaveToRecreate}}));
}

TEST_F(EditorViewTest, TheFindBarsKeysMoveAndClose) {
  open("a.txt", "cat dog cat cat\n");
  window->find().open_bar(window->documents().active_document(), false);
  f.frame(whole);
  f.frame(whole);
  EXPECT_EQ(ImGui::GetActiveID(), editor_field_id("find-query"));
  f.type_text("cat");
  f.frame(whole);
  EXPECT_EQ(window->find().query, "cat");
  f.press(ImGuiKey_Enter, 0, whole);
  const auto& doc = window->documents().active_document()->doc;
  EXPECT_EQ(doc.selection.primary().start(), 0u);
  EXPECT_EQ(window->find().status(*window->documents().active_document()), "1/3");
  f.frame(whole);
  f.press(ImGuiKey_Enter, 0, whole);
  EXPECT_EQ(doc.selection.primary().start(), 8u);
  f.frame(whole);
  f.press(ImGuiKey_Enter, ImGuiMod_Shift, whole);
  EXPECT_EQ(doc.selection.primary().start(), 0u);
  f.frame(whole);
  f.press(ImGuiKey_Escape, 0, whole);
  EXPECT_FALSE(window->find().open);
  EXPECT_EQ(window->find().query, "cat");
}

TEST_F(EditorViewTest, TheFindBarsOptionsAndReplaceRow) {
  open("a.txt", "Cat cat\n");
  window->find().query = "cat";
  window->find().open = true;
  f.frame(whole);
  // "Aa" sits right after the query field: 0.4 of 800 points, from 8 points in.
  f.click(ImVec2(8 + 320 + 4 + 12, 31 + 17), whole);
  EXPECT_TRUE(window->find().match_case);
  f.frame(whole);  // the query field takes the focus back
  // The replace switch is the leftmost of the right-hand group.
  const float close_left = kArea.x - 8 - 22;
  const float down = std::max(shell::text_width("\u2193", shell::kBodyText) + 12, 24.0f);
  const float up = std::max(shell::text_width("\u2191", shell::kBodyText) + 12, 24.0f);
  const float replace = shell::text_width("Replace\u2026", shell::kBodyText) + 12;
  f.click(ImVec2(close_left - 2 - down - 2 - up - 2 - replace / 2, 31 + 17), whole);
  EXPECT_TRUE(window->find().replace_open);
  f.frame(whole);
  // "Replace All" after the replacement field, "AB" and "Replace".
  window->find().replacement = "dog";
  const float ab = 24;
  const float replace_button = shell::text_width("Replace", shell::kBodyText) + 20;
  f.click(ImVec2(8 + 320 + 6 + ab + 6 + replace_button + 6 + 20, 31 + 51), whole);
  EXPECT_EQ(window->documents().active_document()->doc.text.to_string(), "Cat dog\n");
  ASSERT_FALSE(window->notifications().toasts().empty());
  EXPECT_EQ(window->notifications().toasts().back().message, "Replaced 1 occurrence.");
}

TEST_F(EditorViewTest, GoToLineTakesTheFocusAndKeepsBadText) {
  open("a.txt", "one\ntwo\nthree\n");
  window->goto_line() = "";
  f.frame(whole);
  f.frame(whole);
  EXPECT_EQ(ImGui::GetActiveID(), editor_field_id("goto-line"));
  f.type_text("x");
  f.frame(whole);
  f.press(ImGuiKey_Enter, 0, whole);
  EXPECT_EQ(window->goto_line(), std::optional<std::string>("x"));
  f.frame(whole);
  f.frame(whole);
  EXPECT_EQ(ImGui::GetActiveID(), editor_field_id("goto-line"));
  f.press(ImGuiKey_Backspace, 0, whole);
  f.type_text("2");
  f.frame(whole);
  f.press(ImGuiKey_Enter, 0, whole);
  EXPECT_FALSE(window->goto_line());
  const auto& doc = window->documents().active_document()->doc;
  EXPECT_EQ(doc.line_col(doc.selection.primary().head).first, 1u);
}

TEST_F(EditorViewTest, EscapeClosesTheGoToLinePrompt) {
  open("a.txt");
  window->goto_line() = "4";
  f.frame(whole);
  f.frame(whole);
  f.press(ImGuiKey_Escape, 0, whole);
  EXPECT_FALSE(window->goto_line());
}

TEST_F(EditorViewTest, TheRenamePromptSubmitsOnEnterAndClosesOnEscape) {
  open("a.txt");
  window->rename() = workbench::session::RenamePrompt{"old_name", "old_name"};
  f.frame(whole);
  f.frame(whole);
  EXPECT_EQ(ImGui::GetActiveID(), editor_field_id("rename"));
  f.press(ImGuiKey_Escape, 0, whole);
  EXPECT_FALSE(window->rename());
  window->rename() = workbench::session::RenamePrompt{"old_name", "old_name"};
  f.frame(whole);
  f.frame(whole);
  f.type_text("fresh");  // the whole name was selected as the prompt took the focus
  f.frame(whole);
  EXPECT_EQ(window->rename()->new_name, "fresh");
  actions.clear();
  f.press(ImGuiKey_Enter, 0, drawing);
  EXPECT_TRUE(asked(edit::Rename{edit::PromptStep::Submit}));
}

TEST_F(EditorViewTest, TwoGroupsEachDrawTheirTabs) {
  open("a.txt");
  const std::uint64_t b = open("b.txt");
  window->drop_tab(b, groups().active_group_id(), workbench::groups::SplitDirection::Right,
                   std::nullopt);
  f.frame(drawing);
  ASSERT_EQ(view.frames().size(), 2u);
  EXPECT_EQ(view.frames()[0].tabs.size(), 1u);
  EXPECT_EQ(view.frames()[1].tabs.size(), 1u);
  EXPECT_LT(view.frames()[0].content.Max.x, view.frames()[1].content.Min.x);
  // Pressing in the other group makes it active.
  actions.clear();
  const std::uint64_t left = view.frames()[0].group;
  press_and_release(0, view.frames()[0].content.GetCenter(), drawing);
  EXPECT_TRUE(asked(edit::ActivateGroup{left}));
}

}  // namespace
}  // namespace vem::ui::editor

namespace vem::ui::editor {
namespace {

TEST(EditorFrameChords, TooltipsNameTheKeymapsChordOrNone) {
  test_support::IndexInRedTheme theme;
  const EditorFrame bound{
      theme, false, nullptr, [](workbench::CommandId command) {
        return command == workbench::CommandId::EditorFindNext ? std::string("F3") : std::string();
      }};
  EXPECT_EQ(bound.with_chord("Next Occurrence", workbench::CommandId::EditorFindNext),
            "Next Occurrence (F3)");
  EXPECT_EQ(bound.with_chord("Close", workbench::CommandId::EditorClose), "Close");
  const EditorFrame unbound{theme, false, nullptr, {}};
  EXPECT_EQ(unbound.with_chord("Close", workbench::CommandId::EditorClose), "Close");
}

}  // namespace
}  // namespace vem::ui::editor
