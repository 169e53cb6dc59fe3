#include "ui/picker/picker_view.h"

#include <algorithm>
#include <cmath>

#include "core/unicode/trim.h"
#include "ui/shell/icons.h"
#include "ui/shell/shell_colors.h"
#include "ui/shell/shell_widgets.h"
#include "ui/shell/theme.h"
#include "ui/widgets/widgets.h"
#include "workbench/app/commands/category.h"
#include "workbench/app/commands/command_info.h"

namespace vem::ui::picker {
namespace {

using shell::text_at;
using shell::text_right;
using shell::text_width;

constexpr float kPickerRowFont = 13.5f;
constexpr float kPickerSmallFont = 12.5f;
constexpr float kPickerHeader = 36;
constexpr float kPickerBand = 26;
constexpr float kPickerCategoryRoom = 76;
constexpr std::string_view kPaletteKeysHint =
    "↑ ↓ choose · Enter runs · Esc closes · > and a category narrows (> git)";

std::string_view default_hint(wp::PickerKind kind) {
  switch (kind) {
    case wp::PickerKind::Commands:
      return "Type a command";
    case wp::PickerKind::ProjectSymbols:
      return "Type a name";
    case wp::PickerKind::RunAnything:
      return "Type a command to run";
    case wp::PickerKind::ShareSession:
      return "Choose the session to send to";
    default:
      return "Type to narrow the list";
  }
}

std::string_view empty_text(const wp::Picker& picker) {
  using K = wp::PickerKind;
  if (picker.kind == K::RunAnything) {
    return picker.busy ? "Looking for commands in the project…"
                       : "Enter runs what you type in a new terminal tab";
  }
  if (picker.busy) return "Asking the language server…";
  if (picker.kind == K::ProjectSymbols && picker.query.empty()) return "Type a name to look for";
  if ((picker.kind == K::Files || picker.kind == K::Everywhere) &&
      core::unicode::trim_white_space(picker.query).empty()) {
    return "Type a file name, a path, or what to look for";
  }
  if (picker.kind == K::RecentFiles && picker.query.empty()) {
    return "No files were opened in this project yet";
  }
  return "Nothing matches";
}

std::string elide_start_to(std::string_view text, float size, float width) {
  if (text_width(text, size) <= width) return std::string(text);
  std::size_t from = 0;
  while (from < text.size()) {
    do {
      ++from;
    } while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80);
    std::string cut = "…" + std::string(text.substr(from));
    if (text_width(cut, size) <= width) return cut;
  }
  return "…";
}

// The label with the marked characters in the accent colour.
void marked_label(ImDrawList* draw, float x, float centre_y, std::string_view label,
                  const std::vector<std::size_t>& marks, ImU32 colour, ImU32 accent) {
  std::size_t index = 0;
  std::size_t at = 0;
  while (at < label.size()) {
    std::size_t next = at + 1;
    while (next < label.size() && (static_cast<unsigned char>(label[next]) & 0xC0) == 0x80)
      ++next;
    const std::string_view one = label.substr(at, next - at);
    const bool marked = std::binary_search(marks.begin(), marks.end(), index);
    text_at(draw, x, centre_y, kPickerRowFont, marked ? accent : colour, one);
    x += text_width(one, kPickerRowFont);
    at = next;
    ++index;
  }
}

bool has_band(const wp::Picker& picker) {
  return picker.kind == wp::PickerKind::Commands || picker.kind == wp::PickerKind::Everywhere ||
         !picker.status.empty();
}

}  // namespace

void PickerView::closed() {
  if (!open_) return;
  open_ = false;
  text_.clear();
  first_ = 0;
  if (return_focus_) {
    const ImGuiID id = *std::exchange(return_focus_, std::nullopt);
    if (id != 0 && return_window_ != nullptr) ImGui::SetFocusID(id, return_window_);
    refocus_ = id;
  }
}

PickerFrame PickerView::ui(const ImRect& area, ImGuiID fallback_focus,
                           const std::optional<wp::Picker>& open) {
  PickerFrame frame;
  if (!open) {
    closed();
    if (refocus_) {
      const ImGuiID id = *std::exchange(refocus_, std::nullopt);
      if (id != 0 && return_window_ != nullptr) ImGui::SetFocusID(id, return_window_);
    }
    return frame;
  }
  const wp::Picker& picker = *open;
  const bool replaced = open_ && (picker.kind != kind_ || picker.title != title_);
  if (!open_ || replaced) {
    if (!open_) {
      const ImGuiID focused = GImGui->NavId;
      return_focus_ = focused != 0 ? focused : fallback_focus;
      return_window_ = GImGui->NavWindow;
    }
    // The field still edits the text typed into the picker this one
    // replaces, or into the one whose accepted row opened it: it lets go of
    // it, and the toolkit must not hand that text back to the field when it
    // is drawn again after losing its activity.
    const ImGuiID active = ImGui::GetActiveID();
    if (active != 0 && (open_ || active == query_id_)) {
      ImGui::ClearActiveID();
      GImGui->InputTextDeactivatedState.ClearFreeMemory();
    }
    focus_query_ = true;
    open_ = true;
    kind_ = picker.kind;
    title_ = picker.title;
    text_ = picker.query;
    first_ = 0;
  } else if (text_ != picker.query && ImGui::GetActiveID() == 0) {
    text_ = picker.query;
    first_ = 0;
  }

  const std::vector<std::size_t> visible = picker.visible();
  const std::size_t count = visible.size();
  std::size_t selected = picker.selected;
  bool unselected = picker.unselected;

  // Keys, read before the query field sees them.
  int step = 0;
  for (const auto& [key, amount] :
       {std::pair{ImGuiKey_DownArrow, 1}, std::pair{ImGuiKey_UpArrow, -1},
        std::pair{ImGuiKey_PageDown, static_cast<int>(kPickerPageStep)},
        std::pair{ImGuiKey_PageUp, -static_cast<int>(kPickerPageStep)}}) {
    if (step == 0 && ImGui::IsKeyPressed(key, true)) step = amount;
  }
  const bool enter = ImGui::IsKeyPressed(ImGuiKey_Enter, false) ||
                     ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false);
  const bool escape = ImGui::IsKeyPressed(ImGuiKey_Escape, false);
  const bool shift = ImGui::GetIO().KeyShift;
  const bool highlighted_before = !unselected && selected < count;
  bool forget = false;
  if (shift && ImGui::IsKeyPressed(ImGuiKey_Delete, false) && highlighted_before &&
      picker.kind == wp::PickerKind::RecentFiles) {
    forget = true;
  }
  std::optional<std::uint8_t> new_tab;
  if (picker.kind == wp::PickerKind::Everywhere && ImGui::IsKeyPressed(ImGuiKey_Tab, false)) {
    new_tab = static_cast<std::uint8_t>((picker.tab + (shift ? wp::kEverywhereTabs - 1 : 1)) %
                                        wp::kEverywhereTabs);
  }
  for (const ImGuiKey key :
       {ImGuiKey_DownArrow, ImGuiKey_UpArrow, ImGuiKey_PageDown, ImGuiKey_PageUp, ImGuiKey_Enter,
        ImGuiKey_KeypadEnter, ImGuiKey_Escape, ImGuiKey_Tab}) {
    ImGui::SetKeyOwner(key, ImGui::GetID("##picker-keys"), ImGuiInputFlags_LockThisFrame);
  }
  if (escape) {
    frame.actions.emplace_back(wp::pick::Close{});
    closed();
    return frame;
  }

  // Selection.
  if (step != 0) {
    if (count == 0) {
      selected = 0;
    } else if (unselected) {
      if (step > 0) {
        unselected = false;
        selected = static_cast<std::size_t>(step - 1);
      }
    } else {
      const long long moved = static_cast<long long>(selected) + step;
      selected = static_cast<std::size_t>(
          std::clamp<long long>(moved, 0, static_cast<long long>(count) - 1));
    }
  }
  selected = count == 0 ? 0 : std::min(selected, count - 1);
  const std::size_t shown = std::min(count, kPickerRowsShown);
  if (selected < first_) first_ = selected;
  if (shown > 0 && selected >= first_ + shown) first_ = selected + 1 - shown;
  first_ = std::min(first_, count - shown);
  const bool highlighted = !unselected && selected < count;

  // Geometry.
  const float width = std::max(std::min(area.GetWidth() - 32, 640.0f), 240.0f);
  const float top = std::round(area.Min.y + std::min(0.12f * area.GetHeight(), 64.0f));
  const float left = std::round((area.Min.x + area.Max.x) / 2 - width / 2);
  const float band = has_band(picker) ? kPickerBand : 0;
  float height = (shown > 0 ? 41 + kPickerRowHeight * static_cast<float>(shown) : 65) + band;
  height = std::max(std::min(height, area.Max.y - 8 - top), 36.0f);
  popup_ = ImRect(left, top, left + width, top + height);
  const shell::Roles c = shell::roles();

  ImGui::SetNextWindowPos(area.Min);
  ImGui::SetNextWindowSize(area.GetSize());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##picker", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar(2);
  ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  ImDrawList* draw = ImGui::GetWindowDrawList();

  // A click outside the popup closes the picker.
  ImGui::SetCursorScreenPos(area.Min);
  ImGui::SetNextItemAllowOverlap();
  ImGui::InvisibleButton("##picker-outside", area.GetSize());
  const bool outside_clicked = ImGui::IsItemClicked() && !popup_.Contains(ImGui::GetMousePos());

  draw->AddRectFilled(popup_.Min, popup_.Max, c.modal_bg, 6.0f);
  draw->AddRect(popup_.Min, popup_.Max, c.border, 6.0f);

  // Header.
  const float header_mid = top + kPickerHeader / 2;
  shell::paint(draw, ImVec2(left + 10, header_mid - 7), ImVec2(left + 24, header_mid + 7),
               shell::Icon::Search, c.text_weak, 14.0f);
  const std::string title = picker.busy ? picker.title + " …" : picker.title;
  const float title_width = text_width(title, kPickerSmallFont);
  text_right(draw, popup_.Max.x - 12, header_mid, kPickerSmallFont, c.text_weak, title);
  const float field_left = left + 32;
  const float field_right = popup_.Max.x - 24 - title_width;
  ImGui::SetCursorScreenPos(ImVec2(field_left, top + 9));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 2));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  ImGui::PushFont(nullptr, kPickerRowFont);
  if (focus_query_) {
    ImGui::SetKeyboardFocusHere();
    focus_query_ =
        ImGui::IsMouseDown(ImGuiMouseButton_Left) || ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    // The field takes the focus in the next frame: it is drawn at once, so
    // the first key typed after the picker opened reaches it.
    widgets::request_repaint(0);
  }
  const std::string hint(picker.placeholder.empty() ? default_hint(picker.kind)
                                                    : std::string_view(picker.placeholder));
  shell::text_field("##picker-query", hint.c_str(), text_,
                    std::max(field_right - field_left, 40.0f));
  query_id_ = ImGui::GetItemID();
  ImGui::PopFont();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  draw->AddLine(ImVec2(left, top + kPickerHeader), ImVec2(popup_.Max.x, top + kPickerHeader),
                c.separator);

  // Band.
  float list_top = top + kPickerHeader;
  if (band > 0) {
    const float mid = list_top + band / 2;
    if (picker.kind == wp::PickerKind::Commands) {
      std::string line;
      ImU32 colour = c.text_faint;
      if (highlighted) {
        const wp::PickItem& row = picker.items[visible[selected]];
        if (row.hint) {
          line = "Unavailable: " + *row.hint;
          colour = c.warning;
        } else if (const auto* command = std::get_if<workbench::CommandId>(&row.target)) {
          line = std::string(workbench::info(*command).description);
          colour = c.text_weak;
        }
      } else {
        line = std::string(kPaletteKeysHint);
      }
      text_at(draw, left + 12, mid, kPickerSmallFont, colour,
              shell::elide_end(line, kPickerSmallFont, width - 24));
    } else if (picker.kind == wp::PickerKind::Everywhere) {
      float x = left + 8;
      for (std::uint8_t tab = 0; tab < wp::kEverywhereTabs; ++tab) {
        const std::string_view label = wp::everywhere_tab_label(tab);
        const float tab_width = text_width(label, kPickerSmallFont) + 14;
        const ImRect rect(x, list_top + 3, x + tab_width, list_top + band - 3);
        ImGui::SetCursorScreenPos(rect.Min);
        ImGui::PushID("picker-tab");
        ImGui::PushID(tab);
        const bool clicked = ImGui::InvisibleButton("##tab", rect.GetSize());
        const bool hovered = ImGui::IsItemHovered();
        ImGui::PopID();
        ImGui::PopID();
        if (hovered) ImGui::SetTooltip("Tab, Shift+Tab: next or previous list");
        if (clicked) new_tab = tab;
        const bool chosen = tab == picker.tab;
        if (chosen) {
          draw->AddRectFilled(rect.Min, rect.Max, c.selected_row_bg, 3.0f);
        } else if (hovered) {
          draw->AddRectFilled(rect.Min, rect.Max, c.hover_bg, 3.0f);
        }
        text_at(draw, x + 7, mid, kPickerSmallFont, chosen ? c.text_strong : c.text_weak, label);
        x += tab_width + 2;
      }
      if (!picker.status.empty()) {
        const float room = popup_.Max.x - 12 - (x + 10);
        text_right(draw, popup_.Max.x - 12, mid, kPickerSmallFont, c.text_faint,
                   shell::elide_end(picker.status, kPickerSmallFont, std::max(room, 0.0f)));
      }
    } else {
      text_right(draw, popup_.Max.x - 12, mid, kPickerSmallFont, c.text_faint,
                 shell::elide_end(picker.status, kPickerSmallFont, width - 20));
    }
    list_top += band;
    draw->AddLine(ImVec2(left, list_top), ImVec2(popup_.Max.x, list_top), c.separator);
  }

  // List.
  std::optional<std::size_t> clicked_row;
  const float list_height = kPickerRowHeight * static_cast<float>(shown);
  if (count == 0) {
    text_at(draw, left + 12, list_top + 12, kPickerRowFont, c.text_weak, empty_text(picker));
  }
  const ImRect list(left, list_top, popup_.Max.x, list_top + list_height);
  for (std::size_t page = 0; page < shown; ++page) {
    const std::size_t position = first_ + page;
    const wp::PickItem& row = picker.items[visible[position]];
    const float y = list_top + kPickerRowHeight * static_cast<float>(page);
    const ImRect rect(left, y, popup_.Max.x, y + kPickerRowHeight);
    ImGui::SetCursorScreenPos(rect.Min);
    ImGui::PushID("picker-row");
    ImGui::PushID(static_cast<int>(page));
    if (ImGui::InvisibleButton("##row", rect.GetSize())) clicked_row = position;
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImGui::PopID();
    const bool is_highlighted = highlighted && position == selected;
    if (is_highlighted || hovered) {
      draw->AddRectFilled(ImVec2(rect.Min.x + 3, rect.Min.y + 1),
                          ImVec2(rect.Max.x - 3, rect.Max.y - 1),
                          is_highlighted ? c.selected_row_bg : c.hover_bg, 3.0f);
    }
    if (hovered && row.hint) ImGui::SetTooltip("%s", row.hint->c_str());
    const float mid = rect.GetCenter().y;
    float right_end = rect.Max.x - 12;
    if (picker.kind == wp::PickerKind::Commands) {
      if (const auto* command = std::get_if<workbench::CommandId>(&row.target)) {
        text_right(draw, rect.Max.x - 12, mid, kPickerSmallFont, c.text_weak,
                   workbench::category_name(workbench::info(*command).category));
        right_end -= kPickerCategoryRoom;
      }
    }
    const float label_left = left + 12;
    float label_room = right_end - label_left;
    if (!row.detail.empty()) {
      const std::string detail =
          elide_start_to(row.detail, kPickerSmallFont, 0.45f * rect.GetWidth());
      const float detail_width = text_width(detail, kPickerSmallFont);
      text_right(draw, right_end, mid, kPickerSmallFont, c.text_weak, detail);
      label_room -= detail_width + 16;
    }
    const ImU32 colour = row.hint ? c.text_faint
                         : (is_highlighted || (picker.typed && visible[position] == 0))
                             ? c.text_strong
                             : c.text;
    const std::string label =
        shell::elide_end(row.label, kPickerRowFont, std::max(label_room, 10.0f));
    const std::size_t row_index = visible[position];
    if (label == row.label && row_index < picker.marks.size()) {
      // The theme's accent slot itself: the toolkit's style has no colour
      // that carries it.
      marked_label(draw, label_left, mid, label, picker.marks[row_index].first, colour,
                   shell::current()[shell::Slot::link].u32());
    } else {
      text_at(draw, label_left, mid, kPickerRowFont, colour, label);
    }
  }
  // The wheel scrolls the list by whole rows.
  if (count > shown && list.Contains(ImGui::GetMousePos())) {
    const float wheel = ImGui::GetIO().MouseWheel;
    if (wheel != 0) {
      // One notch of the wheel is two rows.
      long long rows = std::llround(-wheel * 2);
      if (rows == 0) rows = wheel > 0 ? -1 : 1;
      first_ = static_cast<std::size_t>(std::clamp<long long>(
          static_cast<long long>(first_) + rows, 0, static_cast<long long>(count - shown)));
      ImGui::GetIO().MouseWheel = 0;
      ImGui::GetIO().MouseWheelH = 0;
    }
  }
  if (count > kPickerRowsShown) {
    const float thumb =
        std::max(static_cast<float>(shown) / static_cast<float>(count) * list_height, 12.0f);
    const float thumb_top = list_top + (list_height - thumb) * static_cast<float>(first_) /
                                           static_cast<float>(count - shown);
    draw->AddRectFilled(ImVec2(popup_.Max.x - 7, thumb_top),
                        ImVec2(popup_.Max.x - 4, thumb_top + thumb), c.border, 2.0f);
  }
  ImGui::End();

  // After drawing, in order.
  if (selected != picker.selected || unselected != picker.unselected) {
    frame.actions.emplace_back(wp::pick::Highlight{selected, unselected});
  }
  if (forget) {
    frame.actions.emplace_back(wp::pick::Forget{selected});
    widgets::request_repaint(0);
    return frame;
  }
  if (new_tab) {
    frame.actions.emplace_back(wp::pick::Tab{*new_tab});
    first_ = 0;
    focus_query_ = true;
    widgets::request_repaint(0);
    return frame;
  }
  if (text_ != picker.query) {
    frame.actions.emplace_back(wp::pick::Query{text_});
    first_ = 0;
    widgets::request_repaint(0);
  }
  std::optional<std::size_t> accepted = clicked_row;
  if (!accepted && enter && highlighted) accepted = selected;
  if (outside_clicked && !accepted) {
    frame.actions.emplace_back(wp::pick::Close{});
    closed();
    return frame;
  }
  if (accepted) {
    frame.accepted = accepted;
    closed();
  }
  return frame;
}

}  // namespace vem::ui::picker
