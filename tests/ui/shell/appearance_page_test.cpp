// The Appearance page: which row is current, what a click or a key records,
// and the miniature painted in its own theme's colours.

#include "ui/shell/appearance_page.h"

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ui/support/imgui_frame.h"

namespace vem::ui::shell {
namespace {

class AppearancePage : public ::testing::Test {
 protected:
  // Draws the page in a window at the origin; remembers the last choice.
  std::function<void()> page_with(const std::string& setting, float width = 800.0f) {
    return [this, setting, width] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(width, 700));
      ImGui::Begin("settings", nullptr, ImGuiWindowFlags_NoDecoration);
      origin_ = ImGui::GetCursorScreenPos();
      if (std::optional<ChooseTheme> chosen = appearance_page(setting)) choices_.push_back(*chosen);
      list_ = ImGui::GetWindowDrawList();
      ImGui::End();
    };
  }
  ImVec2 row_centre(std::size_t row) const {
    return ImVec2(origin_.x + 200.0f, origin_.y + kAppearanceBand +
                                          static_cast<float>(row) * kThemeRowPitch +
                                          kThemeRowHeight / 2.0f);
  }

  test_support::ImGuiFrame f_;
  ImVec2 origin_{};
  ImDrawList* list_ = nullptr;
  std::vector<ChooseTheme> choices_;
};

TEST_F(AppearancePage, ClickingARowChoosesItsTheme) {
  const auto body = page_with("high-contrast-dark");
  f_.frame(body);
  f_.click(row_centre(2), body);
  EXPECT_EQ(choices_, (std::vector<ChooseTheme>{{ThemeId::Light}}));
  f_.click(row_centre(3), body);
  EXPECT_EQ(choices_, (std::vector<ChooseTheme>{{ThemeId::Light}, {ThemeId::SlopIt}}));
}

TEST_F(AppearancePage, ClickingTheCurrentThemeRecordsNothing) {
  const auto body = page_with("dark");
  f_.frame(body);
  f_.click(row_centre(1), body);
  EXPECT_TRUE(choices_.empty());
}

TEST_F(AppearancePage, UnknownSettingMarksHighContrastDarkCurrent) {
  const auto body = page_with("solarized");
  f_.frame(body);
  f_.click(row_centre(0), body);
  EXPECT_TRUE(choices_.empty());
  f_.click(row_centre(1), body);
  EXPECT_EQ(choices_, (std::vector<ChooseTheme>{{ThemeId::Dark}}));
}

TEST_F(AppearancePage, EnterOrSpaceOnTheFocusedRowChoosesIt) {
  for (const ImGuiKey key : {ImGuiKey_Enter, ImGuiKey_Space}) {
    test_support::ImGuiFrame f;
    f.io().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    choices_.clear();
    const auto body = page_with("high-contrast-dark");
    f.frame(body);
    // Tab focuses the first row, a second Tab the Dark row.
    f.press(ImGuiKey_Tab, ImGuiMod_None, body);
    f.press(ImGuiKey_Tab, ImGuiMod_None, body);
    ASSERT_TRUE(choices_.empty());
    f.press(key, ImGuiMod_None, body);
    EXPECT_EQ(choices_, (std::vector<ChooseTheme>{{ThemeId::Dark}})) << key;
  }
}

TEST_F(AppearancePage, MiniaturesPaintTheirOwnThemeWhateverTheCurrentOne) {
  set_current(theme_of(ThemeId::Light));
  const auto body = page_with("light");
  bool found[kThemeCount] = {};
  f_.frame([&] {
    body();
    for (std::size_t t = 0; t < kThemeCount; ++t) {
      const ImU32 editor = theme_of(kThemeIds[t]).u32(Slot::editor_bg);
      found[t] = std::any_of(list_->VtxBuffer.begin(), list_->VtxBuffer.end(),
                             [&](const ImDrawVert& v) { return v.col == editor; });
    }
  });
  for (std::size_t t = 0; t < kThemeCount; ++t)
    EXPECT_TRUE(found[t]) << t;
  set_current(theme_of(ThemeId::HighContrastDark));
}

TEST_F(AppearancePage, NarrowAreaStillDrawsEveryRow) {
  const auto body = page_with("dark", 120.0f);
  f_.frame(body);
  f_.click(ImVec2(origin_.x + 30.0f, row_centre(2).y), body);
  EXPECT_EQ(choices_, (std::vector<ChooseTheme>{{ThemeId::Light}}));
}

}  // namespace
}  // namespace vem::ui::shell
