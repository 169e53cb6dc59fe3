#include "ui/shell/shell_colors.h"

namespace vem::ui::shell {
namespace {

ImU32 col(ImGuiCol role) {
  return ImGui::GetColorU32(role);
}

ImU32 mix(ImGuiCol a, ImGuiCol b, float t) {
  const ImVec4 x = ImGui::GetStyleColorVec4(a);
  const ImVec4 y = ImGui::GetStyleColorVec4(b);
  return ImGui::GetColorU32(ImVec4(x.x + (y.x - x.x) * t, x.y + (y.y - x.y) * t,
                                   x.z + (y.z - x.z) * t, x.w + (y.w - x.w) * t));
}

ImU32 opaque(ImGuiCol role, float shade) {
  ImVec4 c = ImGui::GetStyleColorVec4(role);
  return ImGui::GetColorU32(ImVec4(c.x * shade, c.y * shade, c.z * shade, 1.0f));
}

}  // namespace

Roles roles() {
  Roles r{};
  r.window_bg = opaque(ImGuiCol_WindowBg, 1.0f);
  r.editor_bg = opaque(ImGuiCol_WindowBg, 1.0f);
  r.top_bar_bg = opaque(ImGuiCol_MenuBarBg, 1.0f);
  r.activity_bar_bg = opaque(ImGuiCol_MenuBarBg, 1.0f);
  r.status_bar_bg = opaque(ImGuiCol_MenuBarBg, 1.0f);
  r.side_panel_bg = opaque(ImGuiCol_PopupBg, 1.0f);
  r.bottom_panel_bg = opaque(ImGuiCol_PopupBg, 1.0f);
  r.text = col(ImGuiCol_Text);
  r.text_strong = col(ImGuiCol_Text);
  r.text_weak = mix(ImGuiCol_Text, ImGuiCol_TextDisabled, 0.5f);
  r.text_faint = col(ImGuiCol_TextDisabled);
  r.separator = col(ImGuiCol_Separator);
  r.border = col(ImGuiCol_Border);
  r.hover_bg = col(ImGuiCol_HeaderHovered);
  r.active_bg = col(ImGuiCol_HeaderActive);
  r.selected_row_bg = col(ImGuiCol_Header);
  r.accent = col(ImGuiCol_CheckMark);
  r.link = col(ImGuiCol_TextLink);
  r.warning = IM_COL32(229, 181, 64, 255);
  r.error = IM_COL32(229, 92, 80, 255);
  r.success = IM_COL32(92, 189, 110, 255);
  r.agent_orange = IM_COL32(217, 119, 87, 255);
  r.modal_scrim = col(ImGuiCol_ModalWindowDimBg);
  r.modal_bg = opaque(ImGuiCol_PopupBg, 1.0f);
  r.toast_bg = opaque(ImGuiCol_PopupBg, 1.0f);
  r.text_input_bg = col(ImGuiCol_FrameBg);
  return r;
}

}  // namespace vem::ui::shell
