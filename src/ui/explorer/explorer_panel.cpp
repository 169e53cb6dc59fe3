// The explorer panel around the tree: the header with the project's name and
// six icon buttons, the options menu, the filter row and the progress strip
// of a running file operation.

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "ui/explorer/explorer_view.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/icons.h"
#include "ui/shell/shell_widgets.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::explorer {
namespace {

using shell::Icon;
using widgets::colour;

constexpr float kHeaderHeight = 31.0f;
constexpr float kFilterRowHeight = 30.0f;
constexpr float kProgressHeight = 46.0f;
constexpr auto kProgressDelay = std::chrono::milliseconds(250);

struct HeaderButton {
  const char* tip;
  Icon icon;
  std::optional<CommandId> command;  // none: the filter or the options button
};

constexpr HeaderButton kHeaderButtons[] = {
    {"New File\u2026", Icon::Plus, CommandId::ExplorerNewFile},
    {"Filter Files", Icon::Filter, std::nullopt},
    {"Select Opened File", Icon::Locate, CommandId::ExplorerSelectOpenedFile},
    {"Collapse All", Icon::Collapse, CommandId::ExplorerCollapseAll},
    {"Options", Icon::Menu, std::nullopt},
    {"Reload from Disk", Icon::Refresh, CommandId::ExplorerReload},
};

const char* on_off(bool on) {
  return on ? "On" : "Off";
}

// The filter button's hover text names the chord the user's keymap gives the
// filter command in the tree.
std::string filter_button_tip(const workbench::Keymap& keymap) {
  const std::string chord = shortcut(keymap.bindings(), CommandId::ExplorerFilter);
  return chord.empty() ? std::string("Filter Files")
                       : fmt::format("Filter Files ({} in the tree)", chord);
}

}  // namespace

ImGuiID filter_field_id() {
  return ImHashStr("project-tree-filter");
}

void ExplorerView::ui(const ImRect& rect, const Workbench& workbench,
                      const workbench::Keymap& keymap, Instant now) {
  if (!workbench.workspace()) return;
  if (workbench.filter_focus_requested() && !filter_focus_taken_) {
    // The request is taken after the pass; until then it is not seen twice.
    requests.push_back(request::TakeFilterFocus{});
    filter_focus_taken_ = true;
    filter_open = true;
    focus_filter = true;
  } else if (!workbench.filter_focus_requested()) {
    filter_focus_taken_ = false;
  }
  const ImRect header_band(rect.Min, ImVec2(rect.Max.x, rect.Min.y + kHeaderHeight));
  header(header_band, workbench, keymap, now);
  options_menu(workbench, keymap);

  float top = header_band.Max.y;
  if (filter_open) {
    filter_row(ImRect(rect.Min.x, top, rect.Max.x, top + kFilterRowHeight), workbench, now);
    top += kFilterRowHeight;
  }
  float bottom = rect.Max.y;
  if (const auto& running = workbench.file_ops().running) {
    if (now < running->started || now - running->started < kProgressDelay) {
      widgets::request_repaint(0.1f);
    } else {
      bottom = rect.Max.y - kProgressHeight;
      progress_strip(ImRect(rect.Min.x, bottom, rect.Max.x, rect.Max.y), workbench, now);
    }
  }
  tree(ImRect(rect.Min.x, top, rect.Max.x, std::max(top, bottom)), workbench, keymap, now);
}

void ExplorerView::header(const ImRect& band, const Workbench& workbench,
                          const workbench::Keymap& keymap, Instant now) {
  (void)now;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float cy = band.Min.y + 15.5f;
  std::string title;
  if (const auto& record = workbench.open_project_record()) {
    title = record->name;
  } else {
    title = workbench.workspace()->name();
  }
  const float room = std::max(0.0f, band.GetWidth() - 162.0f);
  if (room > 0) {
    const widgets::FontSpec medium{shell::family_font(shell::kUiMedium), 12.5f};
    const std::string shown = widgets::elide_end(title, medium, room);
    draw->AddText(medium.font, medium.size, ImVec2(band.Min.x + 10, cy - medium.size / 2),
                  colour(32), shown.c_str());
  }

  ImGui::PushID("explorer-header");
  for (int i = 0; i < 6; ++i) {
    const HeaderButton& button = kHeaderButtons[i];
    const float left = band.Max.x - 148 + 24.0f * static_cast<float>(i);
    const ImRect square(left, cy - 12, left + 24, cy + 12);
    const bool enabled = !button.command || !workbench.command_state(*button.command);
    ImGui::PushID(i);
    ImGui::SetCursorScreenPos(square.Min);
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::InvisibleButton("##button", square.GetSize());
    ImGui::EndDisabled();
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    // A press outside the open options menu closes it before the button's
    // click arrives; the click then must not open it again.
    if (i == 4 && ImGui::IsItemActivated()) options_open_at_press_ = options_open_;
    ImGui::PopID();
    ImU32 icon = colour(enabled ? 34 : 35);
    const bool filter_lit = i == 1 && filter_open;
    if (filter_lit) {
      draw->AddRectFilled(square.Min, square.Max, colour(17), 3.0f);
      icon = colour(33);
    } else if (hovered) {
      draw->AddRectFilled(square.Min, square.Max, colour(16), 3.0f);
      if (enabled) icon = colour(32);
    }
    shell::paint(draw, square.Min, square.Max, button.icon, icon, 14.0f);
    if (hovered) {
      ImGui::SetTooltip("%s", i == 1 ? filter_button_tip(keymap).c_str() : button.tip);
    }
    if (!clicked || !enabled) continue;
    if (button.command) {
      commands.push_back(*button.command);
    } else if (i == 1) {
      const bool was_open = filter_open;
      filter_open = !filter_open;
      focus_filter = filter_open;
      if (was_open) close_filter();
    } else if (!options_open_at_press_) {
      ImGui::OpenPopup("explorer-options");
      ImGui::SetNextWindowPos(ImVec2(square.Max.x - 240, square.Max.y + 2));
    }
  }
  ImGui::PopID();
}

void ExplorerView::close_filter() {
  filter_open = false;
  filter_text.clear();
  applied_filter.clear();
  filter_recheck_at.reset();
  requests.push_back(request::Filter{""});
}

void ExplorerView::options_menu(const Workbench& workbench, const workbench::Keymap& keymap) {
  ImGui::PushID("explorer-header");
  ImGui::SetNextWindowSize(ImVec2(240, 0));
  options_open_ = ImGui::BeginPopup("explorer-options");
  if (options_open_) {
    const auto& s = workbench.settings();
    const auto toggle = [&](const char* label, bool on, CommandId command) {
      if (shell::menu_item(label, on_off(on), true)) {
        commands.push_back(command);
        ImGui::CloseCurrentPopup();
      }
    };
    toggle("Show Hidden Files", s.explorer_show_hidden, CommandId::ExplorerShowHidden);
    toggle("Show Ignored Files", s.explorer_show_ignored, CommandId::ExplorerShowIgnored);
    toggle("Sort Folders First", s.explorer_folders_first, CommandId::ExplorerFoldersFirst);
    toggle("Compact Folders", s.explorer_compact_folders, CommandId::ExplorerCompactFolders);
    toggle("Always Select Opened File", s.explorer_auto_reveal, CommandId::ExplorerAutoReveal);
    shell::separator_row();
    if (shell::menu_item("Expand All", "", true)) {
      commands.push_back(CommandId::ExplorerExpandAll);
      ImGui::CloseCurrentPopup();
    }
    // The undo history is the file operations'; without it the item names no
    // operation.
    if (shell::menu_item("Undo File Operation",
                         shortcut(keymap.bindings(), CommandId::ExplorerUndo),
                         !workbench.command_state(CommandId::ExplorerUndo))) {
      commands.push_back(CommandId::ExplorerUndo);
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  ImGui::PopID();
}

void ExplorerView::filter_row(const ImRect& row, const Workbench& workbench, Instant now) {
  (void)workbench;
  const ImGuiID field = filter_field_id();
  ImGuiContext& g = *GImGui;
  const bool field_active = g.ActiveId != 0 && g.ActiveId == last_field_id_;
  bool down_to_tree = false;
  if (field_active && ImGui::IsKeyPressed(ImGuiKey_DownArrow, false) &&
      ImGui::GetIO().KeyMods == ImGuiMod_None) {
    ImGui::SetKeyOwner(ImGuiKey_DownArrow, field);
    down_to_tree = true;
  }
  const ImRect box(row.Min.x + 8, row.Min.y + 3, row.Max.x - 8, row.Max.y - 3);
  ImGui::SetCursorScreenPos(box.Min);
  if (focus_filter) {
    ImGui::SetKeyboardFocusHere();
    focus_filter = false;
    // The field takes the focus in the next frame: it is drawn at once, so
    // the first key typed reaches it.
    widgets::request_repaint(0.0f);
  }
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, 3));
  ImGui::PushID("project-tree-filter");
  shell::text_field("##project-tree-filter", "Filter files by path", filter_text, box.GetWidth());
  last_field_id_ = ImGui::GetItemID();
  const bool deactivated = ImGui::IsItemDeactivated();
  ImGui::PopID();
  ImGui::PopStyleVar();
  if (deactivated && ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
    close_filter();
    take_focus_ = true;
    return;
  }
  if (down_to_tree) {
    ImGui::ClearActiveID();
    take_focus_ = true;
  }
  const bool recheck_due = filter_recheck_at && now >= *filter_recheck_at;
  if (filter_text != applied_filter || recheck_due) {
    applied_filter = filter_text;
    filter_recheck_at.reset();
    requests.push_back(request::Filter{filter_text});
  }
}

void ExplorerView::progress_strip(const ImRect& strip, const Workbench& workbench, Instant now) {
  (void)now;
  const auto& op = *workbench.file_ops().running;
  using workbench::session::OpKind;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float st = strip.Min.y;
  draw->AddLine(ImVec2(strip.Min.x, st + 0.5f), ImVec2(strip.Max.x, st + 0.5f), colour(27));
  // Collisions (1) and the trash (2) are not cancelled from here.
  const bool offer_cancel = !op.cancel_requested && op.phase != 1 && op.phase != 2 &&
                            (op.kind == OpKind::Copy || op.kind == OpKind::Move);
  std::string label;
  if (op.cancel_requested) {
    label = fmt::format("{} \u2014 cancelling\u2026", op.title);
  } else if (op.progress.entries_total != 0) {
    label = fmt::format("{} \u2014 {} of {} files", op.title, op.progress.entries_done,
                        op.progress.entries_total);
  } else {
    label = fmt::format("{}\u2026", op.title);
  }
  const float room = std::max(0.0f, strip.GetWidth() - (offer_cancel ? 80.0f : 20.0f));
  shell::text_at(draw, strip.Min.x + 10, st + 14, shell::kSmallText, colour(34),
                 shell::elide_end(label, shell::kSmallText, room));
  float fraction = 0;
  if (op.progress.bytes_total != 0) {
    fraction =
        static_cast<float>(op.progress.bytes_done) / static_cast<float>(op.progress.bytes_total);
  } else if (op.progress.files_total != 0) {
    fraction =
        static_cast<float>(op.progress.files_done) / static_cast<float>(op.progress.files_total);
  }
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  const float bar_left = strip.Min.x + 10;
  const float bar_right = strip.Max.x - (offer_cancel ? 70.0f : 10.0f);
  if (bar_right > bar_left) {
    draw->AddRectFilled(ImVec2(bar_left, st + 28), ImVec2(bar_right, st + 32), colour(17), 2.0f);
    draw->AddRectFilled(ImVec2(bar_left, st + 28),
                        ImVec2(bar_left + (bar_right - bar_left) * fraction, st + 32), colour(37),
                        2.0f);
  }
  if (offer_cancel) {
    ImGui::SetCursorScreenPos(ImVec2(strip.Max.x - 66, st + 10));
    ImGui::PushID("explorer-progress");
    if (shell::button_enabled("Cancel", shell::ButtonStyle::Plain, true)) {
      commands.push_back(CommandId::ExplorerCancelOperation);
    }
    ImGui::PopID();
  }
  widgets::request_repaint(0.1f);
}

}  // namespace vem::ui::explorer
