#include "ui/widgets/widgets.h"

#include <gtest/gtest.h>

#include "ui/support/imgui_frame.h"

namespace vem::ui::widgets {
namespace {

using test_support::ImGuiFrame;

// `body` drawn inside a window covering the display.
std::function<void()> widget_window(const std::function<void()>& body) {
  return [body] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(800, 600));
    ImGui::Begin("widgets", nullptr, ImGuiWindowFlags_NoDecoration);
    body();
    ImGui::End();
  };
}

void in_widget_window(ImGuiFrame& f, const std::function<void()>& body) {
  f.frame(widget_window(body));
}

TEST(Elide, ByWidthKeepsFittingTextAndCutsBetweenCharacters) {
  ImGuiFrame f;
  in_widget_window(f, [] {
    const FontSpec font{nullptr, 13.5f};
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    const float whole = text_width(text, font);
    EXPECT_EQ(elide_end(text, font, whole), text);
    EXPECT_EQ(elide_start(text, font, whole), text);
    EXPECT_EQ(elide_middle_w(text, font, whole), text);
    EXPECT_EQ(elide_end("", font, 0.0f), "");
    for (float width : {-5.0f, 0.0f, 1.0f}) {
      EXPECT_EQ(elide_end(text, font, width), "\u2026");
      EXPECT_EQ(elide_start(text, font, width), "\u2026");
      EXPECT_EQ(elide_middle_w(text, font, width), "\u2026");
    }
    const float half = whole / 2.0f;
    const std::string end = elide_end(text, font, half);
    EXPECT_LE(text_width(end, font), half);
    EXPECT_EQ(end.substr(end.size() - 3), "\u2026");
    EXPECT_EQ(text.substr(0, end.size() - 3), end.substr(0, end.size() - 3));
    const std::string start = elide_start(text, font, half);
    EXPECT_EQ(start.substr(0, 3), "\u2026");
    EXPECT_EQ(text.substr(text.size() - (start.size() - 3)), start.substr(3));

    // The kept characters: a third before the ellipsis, the rest after.
    const std::string middle = elide_middle_w(text, font, half);
    const std::size_t cut = middle.find("\u2026");
    const std::size_t kept = middle.size() - 3;
    EXPECT_EQ(cut, kept / 3);
    EXPECT_EQ(middle.substr(0, cut), text.substr(0, cut));
    EXPECT_EQ(middle.substr(cut + 3), text.substr(text.size() - (kept - cut)));

    // Multi-byte characters are never split.
    const std::string accents = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";
    const std::string cut_accents = elide_end(accents, font, text_width(accents, font) / 2.0f);
    EXPECT_EQ((cut_accents.size() - 3) % 2, 0u);
  });
}

TEST(Elide, ByCount) {
  struct Case {
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {{4, "abcdefghij"},     {5, "ab\u2026ij"},  {6, "ab\u2026hij"},
                        {9, "abcd\u2026ghij"}, {10, "abcdefghij"}, {20, "abcdefghij"}};
  for (const Case& c : cases)
    EXPECT_EQ(elide_middle("abcdefghij", c.max), c.expected) << c.max;
  EXPECT_EQ(elide_middle("abcdefghijk", 10), "abcd\u2026ghijk");
  EXPECT_EQ(elide_middle("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 5),
            "\u00e9\u00e9\u2026\u00e9\u00e9");
}

TEST(Widgets, SizesAndPills) {
  ImGuiFrame f;
  in_widget_window(f, [] {
    const float w = text_width("main", FontSpec{nullptr, kPillSize});
    const float left = paint_pill("main", Tone::Green, 300.0f, 50.0f);
    EXPECT_FLOAT_EQ(left, 300.0f - w - 12.0f);
    EXPECT_LE(paint_pill("second", Tone::Red, left - 4.0f, 50.0f), left - 4.0f);

    ImGui::SetCursorScreenPos(ImVec2(10, 100));
    EXPECT_FLOAT_EQ(flat_button(FlatButton{}, true, 24.0f).rect.GetWidth(), 14.0f);
    ImGui::SetCursorScreenPos(ImVec2(10, 130));
    const Response button = button_enabled("OK", Style::Primary, true);
    EXPECT_FLOAT_EQ(button.rect.GetWidth(), text_width("OK", {}) + 20.0f);
    EXPECT_FLOAT_EQ(button.rect.GetHeight(), 27.0f);
    ImGui::SetCursorScreenPos(ImVec2(10, 160));
    EXPECT_FLOAT_EQ(pill_button("dev", Tone::Neutral).rect.GetWidth(),
                    text_width("dev", FontSpec{nullptr, kPillSize}) + 30.0f);
  });
}

TEST(Widgets, MenuRowsAreAtLeast220Wide) {
  ImGuiFrame f;
  f.frame([] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(120, 200));
    ImGui::Begin("narrow", nullptr, ImGuiWindowFlags_NoDecoration);
    menu_item("Copy", "Ctrl+C", true);
    EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().x, 220.0f);
    ImGui::End();
  });
}

// Disabled widgets never report a click; enabled ones do, once.
TEST(Widgets, DisabledWidgetsNeverClick) {
  ImGuiFrame f;
  int clicks[2][3] = {};
  const auto body = [&] {
    for (int enabled = 0; enabled < 2; ++enabled) {
      ImGui::PushID(enabled);
      const float y = 10.0f + 150.0f * static_cast<float>(enabled);
      ImGui::SetCursorScreenPos(ImVec2(10, y));
      if (flat_button(FlatButton{.label = "Flat"}, enabled != 0, 24.0f).clicked)
        ++clicks[enabled][0];
      ImGui::SetCursorScreenPos(ImVec2(10, y + 40));
      if (button_enabled("Filled", Style::Neutral, enabled != 0).clicked) ++clicks[enabled][1];
      ImGui::SetCursorScreenPos(ImVec2(10, y + 80));
      if (menu_item("Row", "", enabled != 0)) ++clicks[enabled][2];
      ImGui::PopID();
    }
  };
  in_widget_window(f, body);
  for (int enabled = 0; enabled < 2; ++enabled) {
    const float y = 10.0f + 150.0f * static_cast<float>(enabled);
    f.click(ImVec2(18, y + 10), widget_window(body));
    f.click(ImVec2(18, y + 50), widget_window(body));
    f.click(ImVec2(18, y + 90), widget_window(body));
  }
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_EQ(clicks[0][kind], 0) << kind;
    EXPECT_EQ(clicks[1][kind], 1) << kind;
  }
}

TEST(Widgets, KeepKeysAsksForOneMoreFrameWhenTheFocusIsNew) {
  ImGuiFrame f;
  (void)take_repaint_request();
  char text[16] = {};
  ImGuiID field = 0;
  const auto body = [&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 200));
    ImGui::Begin("keys");
    ImGui::InputText("##field", text, sizeof text);
    field = ImGui::GetItemID();
    if (ImGui::IsItemActive()) keep_keys(field, KeepKeys{true, false, false, true});
    ImGui::End();
  };
  f.frame(body);
  f.click(ImVec2(100, 30), body);
  EXPECT_TRUE(take_repaint_request().has_value()) << "the focus was new";
  f.frame(body);
  EXPECT_FALSE(take_repaint_request().has_value());
  EXPECT_EQ(ImGui::GetKeyOwner(ImGuiKey_Tab), field);
}

}  // namespace
}  // namespace vem::ui::widgets
