// The picker view in real ImGui frames: keys move the highlight and scroll
// the list, typing records the query, Enter and clicks accept, Escape and a
// click beside the popup close, Tab switches Search Everywhere's lists.

#include "ui/picker/picker_view.h"

#include <gtest/gtest.h>

#include "ui/support/imgui_frame.h"

namespace vem::ui::picker {
namespace {

using test_support::ImGuiFrame;

wp::Picker numbered_picker(wp::PickerKind kind, int rows) {
  std::vector<wp::PickItem> items;
  for (int i = 0; i < rows; ++i) {
    items.push_back(
        {"row " + std::to_string(i), "", std::nullopt, workbench::CommandId::WorkbenchAbout});
  }
  return wp::Picker(kind, "Rows", std::move(items));
}

struct PickerViewTest : ::testing::Test {
  ImGuiFrame gui{ImVec2(1000, 700)};
  PickerView view;
  std::optional<wp::Picker> open;
  PickerFrame last;
  std::vector<PickerFrame> frames;

  // One frame; the recorded highlight and query are applied after it as the
  // window would.
  void draw() {
    ImGui::Begin("##host");
    ImGui::End();
    last = view.ui(ImRect(0, 0, 1000, 700), 0, open);
    frames.push_back(last);
    for (const wp::PickerAction& action : last.actions) {
      if (const auto* h = std::get_if<wp::pick::Highlight>(&action)) {
        open->selected = h->selected;
        open->unselected = h->unselected;
      } else if (const auto* q = std::get_if<wp::pick::Query>(&action)) {
        open->set_query(q->text);
      } else if (const auto* t = std::get_if<wp::pick::Tab>(&action)) {
        open->tab = t->tab;
      } else if (std::holds_alternative<wp::pick::Close>(action)) {
        open.reset();
      }
    }
  }
  std::function<void()> body() {
    return [this] { draw(); };
  }
  void press(ImGuiKey key, ImGuiKeyChord mods = 0) {
    frames.clear();
    gui.press(key, mods, body());
  }
  bool any_frame(const std::function<bool(const PickerFrame&)>& test) const {
    return std::any_of(frames.begin(), frames.end(), test);
  }
};

TEST_F(PickerViewTest, PageDownInAShortListHighlightsTheLastRowAndUpStopsAtTheFirst) {
  open = numbered_picker(wp::PickerKind::Bookmarks, 5);
  gui.frame(body());
  press(ImGuiKey_PageDown);
  EXPECT_EQ(open->selected, 4u);
  press(ImGuiKey_PageUp);
  press(ImGuiKey_UpArrow);
  EXPECT_EQ(open->selected, 0u);
}

TEST_F(PickerViewTest, MovingFarDownScrollsSoTheHighlightIsTheLastRowShown) {
  open = numbered_picker(wp::PickerKind::Bookmarks, 30);
  gui.frame(body());
  press(ImGuiKey_PageDown);
  for (int i = 0; i < 7; ++i)
    press(ImGuiKey_DownArrow);
  EXPECT_EQ(open->selected, 20u);
  EXPECT_EQ(view.first(), 7u);
}

TEST_F(PickerViewTest, ThePaletteOpensUnselectedAndDownHighlightsTheFirstRow) {
  open = numbered_picker(wp::PickerKind::Commands, 3);
  gui.frame(body());
  press(ImGuiKey_Enter);
  EXPECT_FALSE(any_frame([](const PickerFrame& f) { return f.accepted.has_value(); }));
  press(ImGuiKey_DownArrow);
  EXPECT_FALSE(open->unselected);
  EXPECT_EQ(open->selected, 0u);
  press(ImGuiKey_DownArrow);
  press(ImGuiKey_Enter);
  EXPECT_TRUE(any_frame([](const PickerFrame& f) { return f.accepted == std::size_t{1}; }));
}

TEST_F(PickerViewTest, TypingRecordsTheQueryAndKeepsTheFirstPositionHighlighted) {
  open = numbered_picker(wp::PickerKind::Bookmarks, 12);
  gui.frame(body());
  gui.frame(body());
  press(ImGuiKey_DownArrow);
  gui.type_text("row 1");
  gui.frame(body());
  gui.frame(body());
  EXPECT_EQ(open->query, "row 1");
  EXPECT_EQ(open->selected, 0u);
  EXPECT_EQ(view.first(), 0u);
}

TEST_F(PickerViewTest, APickerOpenedInPlaceOfAnotherStartsFromItsOwnQuery) {
  open = numbered_picker(wp::PickerKind::Commands, 12);
  gui.frame(body());
  gui.frame(body());
  gui.type_text("status");
  gui.frame(body());
  ASSERT_EQ(open->query, "status");
  // Accepting a command opens another list at once, the field still active.
  open = wp::Picker(wp::PickerKind::Locations, "Language Servers",
                    {{"pylsp", "running", std::nullopt, workbench::CommandId::WorkbenchAbout}});
  frames.clear();
  gui.frame(body());
  gui.frame(body());
  EXPECT_EQ(open->query, "");
  EXPECT_EQ(view.text(), "");
  EXPECT_EQ(open->visible().size(), 1u);
  // Typing still reaches the new list.
  gui.type_text("py");
  gui.frame(body());
  gui.frame(body());
  EXPECT_EQ(open->query, "py");
}

TEST_F(PickerViewTest, APickerOpenedByTheAcceptedRowStartsFromItsOwnQuery) {
  open = numbered_picker(wp::PickerKind::Commands, 12);
  gui.frame(body());
  gui.frame(body());
  gui.type_text("row 1");
  gui.frame(body());
  press(ImGuiKey_DownArrow);
  // The accepted command opens Search Everywhere after the frame, as the
  // window does.
  frames.clear();
  gui.press(ImGuiKey_Enter, 0, [this] {
    draw();
    if (last.accepted) open = wp::Picker(wp::PickerKind::Everywhere, "Search Everywhere", {});
  });
  ASSERT_TRUE(any_frame([](const PickerFrame& f) { return f.accepted.has_value(); }));
  ASSERT_EQ(open->kind, wp::PickerKind::Everywhere);
  gui.frame(body());
  gui.frame(body());
  EXPECT_EQ(open->query, "");
  EXPECT_EQ(view.text(), "");
  gui.type_text("cart");
  gui.frame(body());
  gui.frame(body());
  EXPECT_EQ(open->query, "cart");
}

TEST_F(PickerViewTest, EscapeAndAClickBesideThePopupClose) {
  open = numbered_picker(wp::PickerKind::Bookmarks, 3);
  gui.frame(body());
  press(ImGuiKey_Escape);
  EXPECT_FALSE(open.has_value());
  open = numbered_picker(wp::PickerKind::Bookmarks, 3);
  gui.frame(body());
  gui.frame(body());
  gui.click(ImVec2(20, 650), body());
  EXPECT_FALSE(open.has_value());
}

TEST_F(PickerViewTest, ClickingARowAcceptsIt) {
  open = numbered_picker(wp::PickerKind::Bookmarks, 3);
  gui.frame(body());
  frames.clear();
  const float row_y = view.popup().Min.y + 36 + 24 * 1 + 12;
  gui.click(ImVec2(view.popup().GetCenter().x, row_y), body());
  EXPECT_TRUE(any_frame([](const PickerFrame& f) { return f.accepted == std::size_t{1}; }));
}

TEST_F(PickerViewTest, ShiftTabOnAllGoesToRecentFiles) {
  open = numbered_picker(wp::PickerKind::Everywhere, 0);
  gui.frame(body());
  press(ImGuiKey_Tab, ImGuiMod_Shift);
  EXPECT_EQ(open->tab, 4u);
  press(ImGuiKey_Tab);
  EXPECT_EQ(open->tab, 0u);
}

TEST_F(PickerViewTest, ANarrowAreaStillGetsAPopup240Wide) {
  open = numbered_picker(wp::PickerKind::Bookmarks, 3);
  gui.frame([this] { (void)view.ui(ImRect(0, 0, 200, 700), 0, open); });
  EXPECT_FLOAT_EQ(view.popup().GetWidth(), 240.0f);
  gui.frame([this] { (void)view.ui(ImRect(0, 0, 800, 40), 0, open); });
  EXPECT_FLOAT_EQ(view.popup().GetHeight(), 36.0f);
}

}  // namespace
}  // namespace vem::ui::picker
