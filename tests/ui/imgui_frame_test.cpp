// The harness itself: a click and typed text reach widgets of a frame run
// without a GPU, and frames survive text at sizes the atlas has not seen.

#include "ui/support/imgui_frame.h"

#include <string>

#include <gtest/gtest.h>

namespace vem::ui::test_support {
namespace {

ImVec2 center_of_item() {
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  return ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

TEST(ImGuiFrameHarness, ClickAndTypedTextReachWidgets) {
  ImGuiFrame f;
  int clicks = 0;
  char text[32] = {};
  ImVec2 button_center{};
  ImVec2 input_center{};
  auto body = [&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("harness");
    if (ImGui::Button("press me")) ++clicks;
    button_center = center_of_item();
    ImGui::InputText("##text", text, sizeof text);
    input_center = center_of_item();
    ImGui::End();
  };
  f.frame(body);
  f.click(button_center, body);
  EXPECT_EQ(clicks, 1);

  f.click(input_center, body);
  f.type_text("h\xC3\xA9");
  f.frame(body);
  EXPECT_EQ(std::string(text), "h\xC3\xA9");

  f.frame([&] {
    body();
    ImGui::PushFont(nullptr, 40.0f);
    ImGui::Text("large");
    ImGui::PopFont();
  });
}

}  // namespace
}  // namespace vem::ui::test_support
