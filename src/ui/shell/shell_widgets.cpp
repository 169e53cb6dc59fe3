#include "ui/shell/shell_widgets.h"

#include <algorithm>

#include <imgui_internal.h>

#include "ui/shell/shell_colors.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::shell {

float text_width(std::string_view text, float size) {
  ImFont* font = ImGui::GetFont();
  return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

std::string elide_end(std::string_view text, float size, float width) {
  if (text_width(text, size) <= width) return std::string(text);
  const std::string_view ellipsis = "\u2026";
  const float room = width - text_width(ellipsis, size);
  if (room < 0) return {};
  std::size_t end = text.size();
  while (end > 0) {
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    if (text_width(text.substr(0, end), size) <= room) break;
  }
  return std::string(text.substr(0, end)) + std::string(ellipsis);
}

void text_at(ImDrawList* draw, float x, float centre_y, float size, ImU32 color,
             std::string_view text) {
  draw->AddText(ImGui::GetFont(), size, ImVec2(x, centre_y - size * 0.6f), color, text.data(),
                text.data() + text.size());
}

void text_right(ImDrawList* draw, float right, float centre_y, float size, ImU32 color,
                std::string_view text) {
  text_at(draw, right - text_width(text, size), centre_y, size, color, text);
}

float flat_width(const FlatContent& content) {
  float width = 14;
  const float icon = content.icon ? content.icon_size : 0;
  const float label = content.label.empty() ? 0 : text_width(content.label, kBodyText);
  width += icon + label;
  if (icon > 0 && label > 0) width += 5;
  if (content.trailing_chevron) width += 17;
  return width;
}

Response flat_button(const char* id, ImVec2 pos, const FlatContent& content, bool enabled,
                     float height, const char* tooltip) {
  const Roles c = roles();
  const ImVec2 size(flat_width(content), height);
  ImGui::SetCursorScreenPos(pos);
  ImGui::PushID(id);
  ImGui::BeginDisabled(!enabled);
  const bool clicked = ImGui::InvisibleButton("##flat", size);
  ImGui::EndDisabled();
  const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
  ImGui::PopID();
  const ImRect rect(pos, ImVec2(pos.x + size.x, pos.y + size.y));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (enabled && (hovered || ImGui::IsItemActive())) {
    draw->AddRectFilled(rect.Min, rect.Max, c.hover_bg, 3.0f);
  }
  const float mid = (rect.Min.y + rect.Max.y) / 2;
  float x = rect.Min.x + 7;
  if (content.icon) {
    const float half = content.icon_size / 2;
    paint(draw, ImVec2(x, mid - half), ImVec2(x + content.icon_size, mid + half), *content.icon,
          enabled ? content.icon_color : c.text_faint, content.icon_size);
    x += content.icon_size + 5;
  }
  if (!content.label.empty()) {
    const ImU32 color = !enabled ? c.text_faint : content.medium ? c.text_strong : c.text;
    text_at(draw, x, mid, kBodyText, color, content.label);
  }
  if (content.trailing_chevron) {
    const float cx = rect.Max.x - 12;
    draw->AddTriangleFilled(ImVec2(cx - 4, mid - 2), ImVec2(cx + 4, mid - 2), ImVec2(cx, mid + 3),
                            c.text_weak);
  }
  if (tooltip && hovered) ImGui::SetItemTooltip("%s", tooltip);
  return Response{clicked && enabled, hovered, rect};
}

bool button_enabled(const char* label, ButtonStyle style, bool enabled) {
  // The program's one filled button; the shell's styles map onto its looks.
  widgets::Style look = widgets::Style::Neutral;
  if (style == ButtonStyle::Primary) look = widgets::Style::Primary;
  if (style == ButtonStyle::Danger) look = widgets::Style::Danger;
  if (style == ButtonStyle::Agent) look = widgets::Style::Caution;
  return widgets::button_enabled(label, look, enabled).clicked;
}

namespace {

int resize_text(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

}  // namespace

bool text_field(const char* id, const char* hint, std::string& text, float width) {
  ImGui::SetNextItemWidth(width);
  // A field shows its focus by its caret; the arrow keys that move a list's
  // selection below it would otherwise light the toolkit's navigation frame.
  ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
  const bool edited =
      ImGui::InputTextWithHint(id, hint, text.data(), text.capacity() + 1,
                               ImGuiInputTextFlags_CallbackResize, resize_text, &text);
  ImGui::PopStyleColor();
  return edited;
}

bool menu_item(const char* label, const std::string& shortcut, bool enabled) {
  const Roles c = roles();
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float width = std::max(ImGui::GetContentRegionAvail().x, 220.0f);
  ImGui::PushID(label);
  ImGui::BeginDisabled(!enabled);
  const bool clicked = ImGui::InvisibleButton("##menu-item", ImVec2(width, 27));
  ImGui::EndDisabled();
  const bool hovered = ImGui::IsItemHovered();
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float mid = pos.y + 13.5f;
  if (enabled && hovered) {
    draw->AddRectFilled(pos, ImVec2(pos.x + width, pos.y + 27), c.selected_row_bg, 3.0f);
  }
  float room = width - 24;
  if (!shortcut.empty()) {
    const float shortcut_width = text_width(shortcut, kSmallText);
    text_right(draw, pos.x + width - 12, mid, kSmallText, c.text_weak, shortcut);
    room -= shortcut_width + 16;
  }
  text_at(draw, pos.x + 12, mid, kBodyText, enabled ? c.text : c.text_faint,
          elide_end(label, kBodyText, std::max(0.0f, room)));
  if (clicked && enabled) {
    ImGui::CloseCurrentPopup();
    return true;
  }
  return false;
}

void separator_row() {
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::Dummy(ImVec2(width, 9));
  ImGui::GetWindowDrawList()->AddLine(ImVec2(pos.x, pos.y + 4.5f),
                                      ImVec2(pos.x + width, pos.y + 4.5f), roles().border);
}

void heading_row(std::string_view text) {
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::Dummy(ImVec2(width, 20));
  text_at(ImGui::GetWindowDrawList(), pos.x + 12, pos.y + 10, kSmallText, roles().text_faint, text);
}

}  // namespace vem::ui::shell
