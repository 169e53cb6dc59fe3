// The About view: the panel's size rule, its page buttons and Close.

#include "ui/shell/about_page.h"

#include <vector>

#include <gtest/gtest.h>

#include "ui/shell/font_licences.h"
#include "ui/support/imgui_frame.h"

namespace vem::ui::shell {
namespace {

TEST(AboutView, PanelSizeFollowsTheWindowWithinItsBounds) {
  const struct {
    ImVec2 window, panel;
  } cases[] = {
      {{300, 250}, {260, 210}},
      {{200, 150}, {240, 200}},
      {{1280, 800}, {680, 520}},
      {{700, 900}, {660, 520}},
  };
  for (const auto& c : cases) {
    const ImVec2 panel = about_panel_size(c.window);
    EXPECT_EQ(panel.x, c.panel.x) << c.window.x;
    EXPECT_EQ(panel.y, c.panel.y) << c.window.y;
  }
}

TEST(AboutView, VersionLineNamesTheBuildAndPlatform) {
  EXPECT_EQ(about_version_line().rfind("Version 0.1.0 \u00b7 linux (", 0), 0u)
      << about_version_line();
}

TEST(AboutView, LicencesNameTheirAuthorsAndTheOpenFontLicense) {
  for (const std::string_view text : {kInterLicence, kJetBrainsMonoLicence}) {
    EXPECT_NE(text.find("SIL OPEN FONT LICENSE"), std::string_view::npos);
    EXPECT_NE(text.find("Version 1.1"), std::string_view::npos);
  }
  EXPECT_NE(kInterLicence.find("The Inter Project Authors"), std::string_view::npos);
  EXPECT_NE(kJetBrainsMonoLicence.find("The JetBrains Mono Project Authors"),
            std::string_view::npos);
}

// The centres of the header's buttons, laid out as the view lays them out:
// from the panel's inner margin, 6 points apart.
std::vector<ImVec2> header_buttons(ImVec2 window) {
  const ImVec2 panel = about_panel_size(window);
  float x = (window.x - panel.x) / 2 + 16;
  const float y = (window.y - panel.y) / 2 + 16 + ImGui::GetFrameHeight() / 2;
  std::vector<ImVec2> centres;
  for (const char* label : {"About", "Inter licence", "JetBrains Mono licence", "Close"}) {
    const float width = ImGui::CalcTextSize(label).x + 2 * ImGui::GetStyle().FramePadding.x;
    centres.emplace_back(x + width / 2, y);
    x += width + 6;
  }
  return centres;
}

TEST(AboutView, PageButtonsSwitchPagesAndCloseEndsTheLayer) {
  const ImVec2 window(800, 600);
  test_support::ImGuiFrame f(window);
  AboutView view;
  bool closed = false;
  std::vector<ImVec2> buttons;
  const auto body = [&] {
    closed = view.ui("/home/u/.config/vemi") || closed;
    buttons = header_buttons(window);
  };
  f.frame(body);
  EXPECT_EQ(view.page(), AboutPage::About);
  f.click(buttons[1], body);
  EXPECT_EQ(view.page(), AboutPage::InterLicence);
  f.click(buttons[2], body);
  EXPECT_EQ(view.page(), AboutPage::JetBrainsMonoLicence);
  f.click(buttons[0], body);
  EXPECT_EQ(view.page(), AboutPage::About);
  EXPECT_FALSE(closed);
  f.click(buttons[3], body);
  EXPECT_TRUE(closed);
}

TEST(AboutView, SmallWindowStillDrawsEveryPage) {
  const ImVec2 window(200, 150);
  test_support::ImGuiFrame f(window);
  AboutView view;
  std::vector<ImVec2> buttons;
  const auto body = [&] {
    view.ui("/c");
    buttons = header_buttons(window);
  };
  f.frame(body);
  f.click(buttons[1], body);
  f.frame(body);
  EXPECT_EQ(view.page(), AboutPage::InterLicence);
}

}  // namespace
}  // namespace vem::ui::shell
