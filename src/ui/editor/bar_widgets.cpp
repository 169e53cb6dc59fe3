#include "ui/editor/bar_widgets.h"

#include <algorithm>

#include "imgui_internal.h"
#include "ui/editor/editor_pass.h"
#include "ui/shell/shell_widgets.h"

namespace vem::ui::editor {

bool toggle(const ThemeColours& theme, ImFont* mono, bool& value, const char* label,
            const char* tooltip) {
  ImFont* font = mono != nullptr ? mono : ImGui::GetFont();
  const float size = 14.0f;
  const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0, label);
  const ImVec2 box(std::max(text.x + 12, 24.0f), 22);
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const bool clicked = ImGui::InvisibleButton(label, box);
  const bool hovered = ImGui::IsItemHovered();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect rect(pos, ImVec2(pos.x + box.x, pos.y + box.y));
  ImU32 label_colour = theme.colour(colour::kMutedText);
  if (value) {
    draw->AddRectFilled(rect.Min, rect.Max, theme.colour(colour::kSelectedBg), 3.0f);
    draw->AddRect(ImVec2(rect.Min.x + 0.5f, rect.Min.y + 0.5f),
                  ImVec2(rect.Max.x - 0.5f, rect.Max.y - 0.5f), theme.colour(colour::kAccent),
                  3.0f);
    label_colour = theme.colour(colour::kStrongText);
  } else if (hovered) {
    draw->AddRectFilled(rect.Min, rect.Max, theme.colour(colour::kHover), 3.0f);
  }
  const ImVec2 centre = rect.GetCenter();
  draw->AddText(font, size, ImVec2(centre.x - text.x / 2, centre.y - text.y / 2), label_colour,
                label);
  if (hovered) ImGui::SetTooltip("%s", tooltip);
  if (clicked) value = !value;
  return clicked;
}

bool text_button(const ThemeColours& theme, const char* label, const char* tooltip) {
  const float width = shell::text_width(label, shell::kBodyText);
  const ImVec2 box(std::max(width + 12, 24.0f), 22);
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const bool clicked = ImGui::InvisibleButton(label, box);
  const bool hovered = ImGui::IsItemHovered();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect rect(pos, ImVec2(pos.x + box.x, pos.y + box.y));
  if (hovered) draw->AddRectFilled(rect.Min, rect.Max, theme.colour(colour::kHover), 3.0f);
  const ImVec2 centre = rect.GetCenter();
  shell::text_at(draw, centre.x - width / 2, centre.y, shell::kBodyText,
                 theme.colour(colour::kText), label);
  if (hovered) ImGui::SetTooltip("%s", tooltip);
  return clicked;
}

}  // namespace vem::ui::editor
