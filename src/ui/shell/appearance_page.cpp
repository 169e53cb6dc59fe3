#include "ui/shell/appearance_page.h"

#include <algorithm>
#include <string>

#include "editor/syntax/highlight.h"
#include "ui/shell/family_fonts.h"

namespace vem::ui::shell {
namespace {

using editor::syntax::HighlightKind;

constexpr std::string_view kNote =
    "Applies at once to every window. Saved in settings.json as \"theme\".";

void font_text_at(ImDrawList* list, ImFont* font, float size, ImVec2 pos, ImU32 colour,
                  std::string_view text, float wrap = 0.0f) {
  list->AddText(font, size, pos, colour, text.data(), text.data() + text.size(), wrap);
}

// One row of code bars: widths in points and their highlight kinds.
struct Bar {
  float width;
  HighlightKind kind;
};

void code_line(ImDrawList* list, const Theme& theme, ImVec2 at, std::initializer_list<Bar> bars) {
  float x = at.x;
  for (const Bar& bar : bars) {
    list->AddRectFilled(ImVec2(x, at.y), ImVec2(x + bar.width, at.y + 3.0f),
                        theme.syntax(bar.kind).u32(), 1.0f);
    x += bar.width + 3.0f;
  }
}

}  // namespace

void paint_preview(ImDrawList* list, ImVec2 min, ImVec2 max, const Theme& theme) {
  list->AddRectFilled(min, max, theme.u32(Slot::window_bg), 3.0f);
  const float top = min.y + 9.0f;
  const float bottom = max.y - 6.0f;
  const float side_right = min.x + 42.0f;
  list->AddRectFilled(min, ImVec2(max.x, top), theme.u32(Slot::top_bar_bg), 3.0f,
                      ImDrawFlags_RoundCornersTop);
  list->AddRectFilled(ImVec2(min.x, bottom), max, theme.u32(Slot::status_bar_bg), 3.0f,
                      ImDrawFlags_RoundCornersBottom);
  list->AddRectFilled(ImVec2(min.x, top), ImVec2(side_right, bottom),
                      theme.u32(Slot::side_panel_bg));
  list->AddRectFilled(ImVec2(side_right, top), ImVec2(max.x, bottom), theme.u32(Slot::editor_bg));
  list->AddLine(ImVec2(side_right, top), ImVec2(side_right, bottom), theme.u32(Slot::separator));
  list->AddLine(ImVec2(min.x, top), ImVec2(max.x, top), theme.u32(Slot::separator));

  // The side panel: a selected row among short text bars.
  const float sx = min.x + 5.0f;
  list->AddRectFilled(ImVec2(min.x + 2.0f, top + 10.0f), ImVec2(side_right - 2.0f, top + 17.0f),
                      theme.u32(Slot::selected_row_bg), 1.0f);
  const float side_bars[][2] = {
      {4.0f, 24.0f}, {12.0f, 28.0f}, {20.0f, 20.0f}, {28.0f, 26.0f}, {36.0f, 18.0f}};
  for (std::size_t i = 0; i < std::size(side_bars); ++i) {
    const float y = top + side_bars[i][0];
    const Slot slot = i == 1 ? Slot::text_strong : Slot::text_weak;
    list->AddRectFilled(ImVec2(sx, y), ImVec2(sx + side_bars[i][1], y + 3.0f), theme.u32(slot),
                        1.0f);
  }

  // The editor: six code lines 8 points apart, the second on the cursor's line.
  const float ex = side_right + 6.0f;
  const float ey = top + 6.0f;
  list->AddRectFilled(ImVec2(side_right, ey + 8.0f - 2.0f), ImVec2(max.x, ey + 8.0f + 5.0f),
                      theme.u32(Slot::current_line_bg));
  code_line(list, theme, ImVec2(ex, ey),
            {{14, HighlightKind::Keyword},
             {20, HighlightKind::Function},
             {10, HighlightKind::Punctuation}});
  code_line(
      list, theme, ImVec2(ex, ey + 8),
      {{8, HighlightKind::Keyword}, {16, HighlightKind::Variable}, {24, HighlightKind::String}});
  code_line(list, theme, ImVec2(ex, ey + 16), {{30, HighlightKind::Comment}});
  code_line(
      list, theme, ImVec2(ex, ey + 24),
      {{10, HighlightKind::Type}, {14, HighlightKind::Parameter}, {8, HighlightKind::Number}});
  code_line(list, theme, ImVec2(ex + 8, ey + 32),
            {{18, HighlightKind::Function}, {22, HighlightKind::String}});
  code_line(list, theme, ImVec2(ex, ey + 40), {{6, HighlightKind::Punctuation}});

  list->AddRect(min, max, theme.u32(Slot::border), 3.0f, 1.0f);
}

std::optional<ChooseTheme> appearance_page(std::string_view theme_setting) {
  const Theme& look = current();
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const float x0 = origin.x;
  ImFont* medium = family_font(kUiMedium);
  ImFont* body = ImGui::GetFont();

  font_text_at(list, medium, kSmallTextSize, ImVec2(x0 + 16.0f, origin.y + 12.0f),
               look.u32(Slot::text_faint), "Theme");

  const ThemeId current_id = theme_id_of_setting(theme_setting);
  std::optional<ChooseTheme> chosen;
  for (std::size_t i = 0; i < kThemeCount; ++i) {
    const Theme& theme = theme_of(kThemeIds[i]);
    const bool is_current = theme.id == current_id;
    const ImVec2 row_min(x0 + kThemeRowInset,
                         origin.y + kAppearanceBand + static_cast<float>(i) * kThemeRowPitch);
    const ImVec2 row_max(x0 + std::max(width - kThemeRowInset, kThemeRowInset + 1.0f),
                         row_min.y + kThemeRowHeight);

    ImGui::PushID("theme-row");
    ImGui::PushID(static_cast<int>(i));
    ImGui::SetCursorScreenPos(row_min);
    const bool clicked =
        ImGui::InvisibleButton("row", ImVec2(row_max.x - row_min.x, kThemeRowHeight),
                               ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_EnableNav);
    const bool hovered = ImGui::IsItemHovered();
    const bool focused = ImGui::IsItemFocused();
    const bool keyed = focused && (ImGui::IsKeyPressed(ImGuiKey_Enter, false) ||
                                   ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false) ||
                                   ImGui::IsKeyPressed(ImGuiKey_Space, false));
    ImGui::PopID();
    ImGui::PopID();
    if ((clicked || keyed) && !is_current && !chosen) chosen = ChooseTheme{theme.id};

    const Slot fill = is_current ? Slot::selected_row_bg
                      : hovered  ? Slot::hover_bg
                                 : Slot::inset_bg;
    list->AddRectFilled(row_min, row_max, look.u32(fill), 5.0f);
    list->AddRect(row_min, row_max, look.u32(is_current ? Slot::link : Slot::border), 5.0f,
                  is_current ? 2.0f : 1.0f);
    // The frame shows keyboard focus only while the keyboard is in use, as
    // ImGui shows its own navigation cursor.
    if (focused && ImGui::GetIO().NavVisible) {
      list->AddRect(ImVec2(row_min.x - 2.0f, row_min.y - 2.0f),
                    ImVec2(row_max.x + 2.0f, row_max.y + 2.0f), look.u32(Slot::accent), 6.0f, 1.0f);
    }

    const ImVec2 preview_min(row_min.x + 10.0f,
                             row_min.y + (kThemeRowHeight - kPreviewHeight) / 2.0f);
    paint_preview(list, preview_min,
                  ImVec2(preview_min.x + kPreviewWidth, preview_min.y + kPreviewHeight), theme);

    const float text_x = preview_min.x + kPreviewWidth + 16.0f;
    const float wrap = std::max(row_max.x - text_x - 12.0f, 40.0f);
    std::string name(theme.name);
    if (is_current) name += "  \u2713";
    font_text_at(list, medium, kBodyTextSize, ImVec2(text_x, row_min.y + 26.0f - kBodyTextSize),
                 look.u32(Slot::text_strong), name);
    font_text_at(list, body, kSmallTextSize, ImVec2(text_x, row_min.y + 40.0f),
                 look.u32(Slot::text_weak), theme.description, wrap);
    if (theme.id == ThemeId::HighContrastDark) {
      const ImVec2 described =
          body->CalcTextSizeA(kSmallTextSize, FLT_MAX, wrap, theme.description.data(),
                              theme.description.data() + theme.description.size());
      font_text_at(list, body, kSmallTextSize,
                   ImVec2(text_x, row_min.y + 40.0f + described.y + 10.0f),
                   look.u32(Slot::text_faint), "Default");
    }
  }

  const float rows_end = origin.y + kAppearanceBand +
                         static_cast<float>(kThemeCount - 1) * kThemeRowPitch + kThemeRowHeight;
  font_text_at(list, body, kSmallTextSize, ImVec2(x0 + 16.0f, rows_end + 10.0f),
               look.u32(Slot::text_weak), kNote);
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(width, rows_end + 10.0f + kSmallTextSize + 8.0f - origin.y));
  return chosen;
}

}  // namespace vem::ui::shell
