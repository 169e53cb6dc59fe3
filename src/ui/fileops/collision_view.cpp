#include "ui/fileops/collision_view.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "imgui_internal.h"
#include "ui/shell/family_fonts.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::fileops {
namespace {

namespace wf = workbench::fileops;

constexpr float kCollisionText = 13.5f;
constexpr float kCollisionSmallText = 12.5f;
constexpr float kCollisionPositionRow = 22.0f;
constexpr float kCollisionCheckRow = 30.0f;
constexpr ImGuiWindowFlags kCollisionLayerFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse;
constexpr const char* kCollisionLayerName = "##collision";

float collision_message_height(const std::string& message, float width) {
  return ImGui::GetFont()
      ->CalcTextSizeA(kCollisionText, FLT_MAX, width - 32, message.data(),
                      message.data() + message.size())
      .y;
}

}  // namespace

float collision_dialog_width(float area_width) {
  return std::max(std::min(area_width - 40.0f, 500.0f), 240.0f);
}

float collision_dialog_height(const wf::CollisionPrompt& prompt, float message_height) {
  float height = message_height + 44.0f + 59.0f;
  if (prompt.total >= 2) height += kCollisionPositionRow;
  if (prompt.others > 0) height += kCollisionCheckRow;
  return height;
}

constexpr const char* kCollisionLabels[4] = {"Cancel", "Skip", "Keep Both", "Replace"};

CollisionGeometry collision_geometry(ImVec2 area_min, ImVec2 area_size,
                                     const wf::CollisionPrompt& prompt) {
  CollisionGeometry geometry;
  const float width = collision_dialog_width(area_size.x);
  geometry.message_height = collision_message_height(prompt.message(), width);
  const float height = collision_dialog_height(prompt, geometry.message_height);
  const ImVec2 min(area_min.x + (area_size.x - width) / 2, area_min.y + (area_size.y - height) / 2);
  geometry.box = ImRect(min, ImVec2(min.x + width, min.y + height));
  float right = geometry.box.Max.x - 16;
  const float row_top = geometry.box.Max.y - 43;
  for (int i = 0; i < 4; ++i) {
    const float button_width =
        widgets::text_width(kCollisionLabels[i], widgets::FontSpec{nullptr, widgets::kLabelSize}) +
        20;
    geometry.buttons[i] =
        ImRect(ImVec2(right - button_width, row_top), ImVec2(right, row_top + 27));
    right -= button_width + 8;
  }
  geometry.check_top = geometry.box.Min.y + 44 + geometry.message_height + 8 +
                       (prompt.total >= 2 ? kCollisionPositionRow : 0.0f);
  return geometry;
}

CollisionClicks collision_ui(ImVec2 area_min, ImVec2 area_size, const wf::CollisionPrompt& prompt) {
  CollisionClicks clicks;
  bool to_others = prompt.view_state == 1;
  const std::string message = prompt.message();
  const CollisionGeometry geometry = collision_geometry(area_min, area_size, prompt);
  const ImRect& box = geometry.box;
  const float width = box.GetWidth();
  const float message_height = geometry.message_height;

  ImGui::SetNextWindowPos(area_min);
  ImGui::SetNextWindowSize(area_size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin(kCollisionLayerName, nullptr, kCollisionLayerFlags);
  ImGui::PopStyleVar();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The backdrop takes every click and drag so the views below see none.
  ImGui::SetCursorScreenPos(area_min);
  // The dialog's own widgets, drawn later over it, take the pointer first.
  ImGui::SetNextItemAllowOverlap();
  ImGui::InvisibleButton("collision-backdrop", area_size,
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                             ImGuiButtonFlags_MouseButtonMiddle);
  draw->AddRectFilled(area_min, ImVec2(area_min.x + area_size.x, area_min.y + area_size.y),
                      widgets::colour(23));
  draw->AddRectFilled(box.Min, box.Max, widgets::colour(21), 6.0f);
  draw->AddRect(box.Min, box.Max, widgets::colour(28), 6.0f);

  ImFont* medium = shell::family_font(shell::kUiMedium);
  const std::string title =
      widgets::elide_end(prompt.title(), widgets::FontSpec{medium, kCollisionText}, width - 32);
  draw->AddText(medium, kCollisionText, ImVec2(box.Min.x + 16, box.Min.y + 16), widgets::colour(33),
                title.c_str());
  draw->AddText(ImGui::GetFont(), kCollisionText, ImVec2(box.Min.x + 16, box.Min.y + 44),
                widgets::colour(32), message.c_str(), nullptr, width - 32);

  float y = box.Min.y + 44 + message_height + 8;
  if (prompt.total >= 2) {
    const std::string position =
        fmt::format("{} of {} names in the way", prompt.position, prompt.total);
    draw->AddText(ImGui::GetFont(), kCollisionSmallText, ImVec2(box.Min.x + 16, y),
                  widgets::colour(34), position.c_str());
    y += kCollisionPositionRow;
  }
  if (prompt.others > 0) {
    const std::string label = fmt::format("Do this for the {} other{} of this kind##others",
                                          prompt.others, prompt.others == 1 ? "" : "s");
    ImGui::SetCursorScreenPos(ImVec2(box.Min.x + 16, y));
    ImGui::PushFont(nullptr, kCollisionText);
    ImGui::PushStyleColor(ImGuiCol_Text, widgets::colour(34));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3.0f, 3.0f));
    if (ImGui::Checkbox(label.c_str(), &to_others)) clicks.check = to_others;
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ImGui::PopFont();
  }

  const widgets::Style styles[4] = {widgets::Style::Primary, widgets::Style::Neutral,
                                    widgets::Style::Neutral, widgets::Style::Danger};
  const wf::CollisionAnswer answers[4] = {wf::CollisionAnswer::Cancel, wf::CollisionAnswer::Skip,
                                          wf::CollisionAnswer::KeepBoth,
                                          wf::CollisionAnswer::Replace};
  for (int i = 0; i < 4; ++i) {
    const bool enabled = answers[i] != wf::CollisionAnswer::Replace || !prompt.note.has_value();
    ImGui::SetCursorScreenPos(geometry.buttons[i].Min);
    const widgets::Response response =
        widgets::button_enabled(kCollisionLabels[i], styles[i], enabled);
    if (answers[i] == wf::CollisionAnswer::Replace && response.hovered) {
      ImGui::SetTooltip("%s", kReplaceHover);
    }
    if (response.clicked && enabled) {
      clicks.answer = static_cast<std::uint8_t>(answers[i]);
      clicks.to_others = to_others;
    }
  }
  ImGui::End();
  if (!ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
    if (ImGuiWindow* window = ImGui::FindWindowByName(kCollisionLayerName)) {
      ImGui::BringWindowToDisplayFront(window);
    }
  }
  return clicks;
}

}  // namespace vem::ui::fileops
