#include "ui/widgets/widgets.h"

#include <algorithm>
#include <vector>

#include "core/unicode/utf8.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/theme.h"

namespace vem::ui::widgets {
namespace {

thread_local std::optional<float> widget_pending_repaint;

// The byte offsets where each character of the text starts, and its end.
std::vector<std::size_t> widget_scalar_bounds(std::string_view text) {
  std::vector<std::size_t> bounds;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) bounds.push_back(i);
  }
  bounds.push_back(text.size());
  return bounds;
}

// The longest candidate that fits, by binary search over the number of
// characters kept; `make` builds the candidate for a count.
template <typename Make>
std::string elide_longest_fitting(std::string_view text, FontSpec font, float max_width,
                                  Make make) {
  if (text_width(text, font) <= max_width) return std::string(text);
  const std::vector<std::size_t> bounds = widget_scalar_bounds(text);
  const std::size_t n = bounds.size() - 1;
  std::size_t low = 0;
  std::size_t high = n;
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (text_width(make(bounds, mid), font) <= max_width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return make(bounds, low);
}

ImFont* widget_font(const FontSpec& font) {
  return font.font != nullptr ? font.font : ImGui::GetFont();
}

void widget_text_left_centre(ImDrawList* draw, FontSpec font, ImVec2 anchor, ImU32 colour,
                             std::string_view text) {
  draw->AddText(widget_font(font), font.size, ImVec2(anchor.x, anchor.y - font.size / 2.0f), colour,
                text.data(), text.data() + text.size());
}

// Allocates exactly `size` at the cursor; a disabled widget senses hovering
// only.
Response widget_allocate(const char* id, ImVec2 size, bool enabled) {
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  Response response;
  ImGui::BeginDisabled(!enabled);
  response.clicked = ImGui::InvisibleButton(id, size) && enabled;
  ImGui::EndDisabled();
  response.hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
  response.held = enabled && ImGui::IsItemActive();
  response.double_clicked =
      enabled && response.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
  response.rect = ImRect(pos, ImVec2(pos.x + size.x, pos.y + size.y));
  return response;
}

struct ButtonStyleColours {
  int fill, hover_fill, outline, hover_outline, text;
};

ButtonStyleColours button_style_colours(Style style) {
  switch (style) {
    case Style::Primary:
      return {54, 55, 56, 56, 57};
    case Style::Danger:
      return {58, 59, 60, 60, 61};
    case Style::Caution:
      return {62, 63, 64, 64, 65};
    case Style::Neutral:
      break;
  }
  return {49, 50, 51, 52, 53};
}

struct PillToneColours {
  int outline, text;
};

PillToneColours pill_tone_colours(Tone tone) {
  switch (tone) {
    case Tone::Green:
      return {66, 41};
    case Tone::Yellow:
      return {68, 39};
    case Tone::Red:
      return {67, 40};
    case Tone::Orange:
      return {69, 38};
    case Tone::Neutral:
      break;
  }
  return {28, 34};
}

}  // namespace

ImU32 colour(int index) {
  return shell::current().colours[static_cast<std::size_t>(index)].u32();
}

float text_width(std::string_view text, FontSpec font) {
  return widget_font(font)
      ->CalcTextSizeA(font.size, FLT_MAX, 0.0f, text.data(), text.data() + text.size())
      .x;
}

std::string elide_end(std::string_view text, FontSpec font, float max_width) {
  return elide_longest_fitting(
      text, font, max_width, [text](const std::vector<std::size_t>& bounds, std::size_t k) {
        return std::string(text.substr(0, bounds[k])) + std::string(kEllipsis);
      });
}

std::string elide_start(std::string_view text, FontSpec font, float max_width) {
  return elide_longest_fitting(
      text, font, max_width, [text](const std::vector<std::size_t>& bounds, std::size_t k) {
        const std::size_t n = bounds.size() - 1;
        return std::string(kEllipsis) + std::string(text.substr(bounds[n - k]));
      });
}

std::string elide_middle_w(std::string_view text, FontSpec font, float max_width) {
  return elide_longest_fitting(
      text, font, max_width, [text](const std::vector<std::size_t>& bounds, std::size_t k) {
        const std::size_t n = bounds.size() - 1;
        const std::size_t head = k / 3;
        return std::string(text.substr(0, bounds[head])) + std::string(kEllipsis) +
               std::string(text.substr(bounds[n - (k - head)]));
      });
}

std::string elide_middle(std::string_view text, std::size_t max_chars) {
  const std::vector<std::size_t> bounds = widget_scalar_bounds(text);
  const std::size_t n = bounds.size() - 1;
  if (max_chars < 5 || n <= max_chars) return std::string(text);
  const std::size_t head = (max_chars - 1) / 2;
  const std::size_t tail = max_chars - 1 - head;
  return std::string(text.substr(0, bounds[head])) + std::string(kEllipsis) +
         std::string(text.substr(bounds[n - tail]));
}

float paint_pill(std::string_view text, Tone tone, float right, float centre_y) {
  const FontSpec font{nullptr, kPillSize};
  const float w = text_width(text, font);
  const ImVec2 min(right - w - 12.0f, centre_y - 8.0f);
  const ImVec2 max(right, centre_y + 8.0f);
  const PillToneColours colours = pill_tone_colours(tone);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f), ImVec2(max.x - 0.5f, max.y - 0.5f),
                colour(colours.outline), 8.0f, 1.0f);
  draw->AddText(ImGui::GetFont(), kPillSize,
                ImVec2((min.x + max.x - w) / 2.0f, centre_y - kPillSize / 2.0f),
                colour(colours.text), text.data(), text.data() + text.size());
  return min.x;
}

Response pill_button(std::string_view text, Tone tone) {
  const float w = text_width(text, FontSpec{nullptr, kPillSize});
  ImGui::PushID(text.data(), text.data() + text.size());
  const Response response = widget_allocate("##pill-button", ImVec2(w + 30.0f, 20.0f), true);
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect& r = response.rect;
  if (response.hovered) {
    draw->AddRectFilled(ImVec2(r.Min.x - 1.0f, r.Min.y - 1.0f),
                        ImVec2(r.Max.x + 1.0f, r.Max.y + 1.0f), colour(16), 4.0f);
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
  const float cy = (r.Min.y + r.Max.y) / 2.0f;
  const float pill_right = r.Min.x + 2.0f + w + 12.0f;
  paint_pill(text, tone, pill_right, cy);
  const float cx = pill_right + 9.0f;
  shell::paint(draw, ImVec2(cx - 6.0f, cy - 6.0f), ImVec2(cx + 6.0f, cy + 6.0f),
               shell::Icon::ChevronDown, colour(34), 12.0f);
  return response;
}

Response flat_button(const FlatButton& button, bool enabled, float height) {
  const FontSpec font{button.strong ? shell::family_font(shell::kUiMedium) : nullptr, kLabelSize};
  const bool has_label = !button.label.empty();
  const float label_width = has_label ? text_width(button.label, font) : 0.0f;
  float width = 14.0f;
  if (button.icon) width += button.icon_size;
  if (button.icon && has_label) width += 5.0f;
  width += label_width;
  if (button.trailing_icon) width += 17.0f;
  const Response response = widget_allocate("##flat-button", ImVec2(width, height), enabled);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect& r = response.rect;
  if (enabled && (response.hovered || response.held)) {
    draw->AddRectFilled(r.Min, r.Max, colour(16), 3.0f);
  }
  const float cy = (r.Min.y + r.Max.y) / 2.0f;
  float x = r.Min.x + 7.0f;
  if (button.icon) {
    const float half = button.icon_size / 2.0f;
    shell::paint(draw, ImVec2(x, cy - half), ImVec2(x + button.icon_size, cy + half), *button.icon,
                 enabled ? button.icon_color : colour(35), button.icon_size);
    x += button.icon_size + 5.0f;
  }
  if (has_label) {
    const ImU32 text = !enabled ? colour(35) : button.strong ? colour(33) : colour(32);
    widget_text_left_centre(draw, font, ImVec2(x, cy), text, button.label);
    x += label_width + 5.0f;
  }
  if (button.trailing_icon) {
    shell::paint(draw, ImVec2(x, cy - 6.0f), ImVec2(x + 12.0f, cy + 6.0f), *button.trailing_icon,
                 colour(34), 12.0f);
  }
  if (enabled && response.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Arrow);
  return response;
}

Response icon_button(shell::Icon icon, bool active, ImU32 icon_colour, float side,
                     float icon_size) {
  const Response response = widget_allocate("##icon-button", ImVec2(side, side), true);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect& r = response.rect;
  ImU32 paint_colour = icon_colour;
  if (active) {
    draw->AddRectFilled(r.Min, r.Max, colour(17), 3.0f);
    paint_colour = colour(33);
  } else if (response.hovered) {
    draw->AddRectFilled(r.Min, r.Max, colour(16), 3.0f);
    if (icon_colour == colour(34)) paint_colour = colour(32);
  }
  shell::paint(draw, r.Min, r.Max, icon, paint_colour, icon_size);
  return response;
}

Response button_enabled(std::string_view label, Style style, bool enabled) {
  const FontSpec font{nullptr, kLabelSize};
  const float w = text_width(label, font);
  ImGui::PushID(label.data(), label.data() + label.size());
  const Response response = widget_allocate("##button", ImVec2(w + 20.0f, 27.0f), enabled);
  ImGui::PopID();
  const bool hovered = response.hovered && enabled;
  const ButtonStyleColours colours = button_style_colours(style);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect& r = response.rect;
  draw->AddRectFilled(r.Min, r.Max, colour(hovered ? colours.hover_fill : colours.fill), 3.0f);
  draw->AddRect(ImVec2(r.Min.x + 0.5f, r.Min.y + 0.5f), ImVec2(r.Max.x - 0.5f, r.Max.y - 0.5f),
                colour(hovered ? colours.hover_outline : colours.outline), 3.0f, 1.0f);
  const ImVec2 centre = r.GetCenter();
  widget_text_left_centre(draw, font, ImVec2(centre.x - w / 2.0f, centre.y),
                          colour(enabled ? colours.text : 35), label);
  return response;
}

Response link(std::string_view text, float max_width) {
  const FontSpec font{nullptr, kLabelSize};
  const std::string shown = elide_end(text, font, max_width);
  const float w = text_width(shown, font);
  ImGui::PushID(text.data(), text.data() + text.size());
  const Response response = widget_allocate("##link", ImVec2(std::max(w, 1.0f), 20.0f), true);
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect& r = response.rect;
  const float cy = (r.Min.y + r.Max.y) / 2.0f;
  widget_text_left_centre(draw, font, ImVec2(r.Min.x, cy), colour(37), shown);
  if (response.hovered) {
    draw->AddLine(ImVec2(r.Min.x, cy + 7.0f), ImVec2(r.Max.x, cy + 7.0f), colour(37), 1.0f);
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
  return response;
}

bool menu_item(std::string_view label, std::string_view shortcut, bool enabled) {
  const float width = std::max(ImGui::GetContentRegionAvail().x, 220.0f);
  ImGui::PushID(label.data(), label.data() + label.size());
  const Response response = widget_allocate("##menu-item", ImVec2(width, 27.0f), enabled);
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect& r = response.rect;
  if (enabled && response.hovered) draw->AddRectFilled(r.Min, r.Max, colour(18));
  const float cy = (r.Min.y + r.Max.y) / 2.0f;
  float reserve = 0.0f;
  if (!shortcut.empty()) {
    const FontSpec small{nullptr, kShortcutSize};
    const float shortcut_width = text_width(shortcut, small);
    reserve = shortcut_width + 12.0f;
    widget_text_left_centre(draw, small, ImVec2(r.Max.x - 12.0f - shortcut_width, cy), colour(34),
                            shortcut);
  }
  const FontSpec font{nullptr, kLabelSize};
  widget_text_left_centre(draw, font, ImVec2(r.Min.x + 12.0f, cy), colour(enabled ? 32 : 35),
                          elide_end(label, font, width - 24.0f - reserve));
  return response.clicked;
}

void keep_keys(ImGuiID id, KeepKeys keys) {
  const auto keep = [id](ImGuiKey key) { ImGui::SetKeyOwner(key, id); };
  if (keys.tab) keep(ImGuiKey_Tab);
  if (keys.horizontal_arrows) {
    keep(ImGuiKey_LeftArrow);
    keep(ImGuiKey_RightArrow);
  }
  if (keys.vertical_arrows) {
    keep(ImGuiKey_UpArrow);
    keep(ImGuiKey_DownArrow);
  }
  if (keys.escape) keep(ImGuiKey_Escape);
  // Navigation reads the keys before the widgets run, so the lock holds from
  // the frame after the widget first had the focus.
  if (ImGui::GetCurrentContext()->ActiveIdPreviousFrame != id) request_repaint(0.0f);
}

void request_repaint(float seconds) {
  widget_pending_repaint =
      widget_pending_repaint ? std::min(*widget_pending_repaint, seconds) : seconds;
}

std::optional<float> take_repaint_request() {
  return std::exchange(widget_pending_repaint, std::nullopt);
}

}  // namespace vem::ui::widgets
