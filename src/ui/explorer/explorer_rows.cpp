#include "ui/explorer/explorer_rows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/explorer/file_colours.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/icons.h"
#include "ui/widgets/widgets.h"
#include "workbench/explorer/pointer.h"

namespace vem::ui::explorer {
namespace {

namespace wx = workbench::explorer;
using shell::Icon;
using widgets::colour;
using wx::kRowHeight;

// The folder icon's colour: the theme table has no folder entry of its own, so
// folders take the blue hue.
constexpr int kFolderColour = 1;

// The theme's file status colours: modified, added, deleted, untracked and
// conflicted; a rename reads as a modification, and so does a folder that
// holds changes.
constexpr int kStatusModified = 139;
constexpr int kStatusAdded = 140;
constexpr int kStatusDeleted = 141;
constexpr int kStatusUntracked = 142;
constexpr int kStatusConflict = 143;

struct VisibleRow {
  wx::Row row;
  bool selected = false;
};

}  // namespace

std::optional<ImU32> git_colour(const workbench::git::Decorations& git, const std::string& path,
                                bool folder) {
  using workbench::git::Mark;
  if (folder) {
    if (git.dirs.contains(path)) return colour(kStatusModified);
    return std::nullopt;
  }
  const auto found = git.marks.find(path);
  if (found == git.marks.end()) return std::nullopt;
  switch (found->second) {
    case Mark::Modified:
    case Mark::Renamed:
      return colour(kStatusModified);
    case Mark::Added:
      return colour(kStatusAdded);
    case Mark::Deleted:
      return colour(kStatusDeleted);
    case Mark::Untracked:
      return colour(kStatusUntracked);
    case Mark::Conflicted:
      return colour(kStatusConflict);
  }
  return std::nullopt;
}

bool is_cut(const std::vector<std::string>& cut_paths, const std::string& path) {
  return std::any_of(cut_paths.begin(), cut_paths.end(), [&](const std::string& cut) {
    return cut.empty() || cut == path ||
           (path.size() > cut.size() && path.starts_with(cut) && path[cut.size()] == '/');
  });
}

void paint_rows(TreeFrame& frame, const wx::Explorer& model) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImDrawList* draw = window->DrawList;
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float left = origin.x;
  const float right = origin.x + ImGui::GetContentRegionAvail().x;
  frame.content_origin = origin;

  const float top = ImGui::GetScrollY();
  const float bottom = top + ImGui::GetWindowHeight();
  const auto first = static_cast<std::size_t>(std::max(0.0f, std::floor(top / kRowHeight)));
  const std::size_t end = std::min(
      frame.row_count, static_cast<std::size_t>(std::max(0.0f, std::ceil(bottom / kRowHeight))));

  std::vector<VisibleRow> visible;
  for (std::size_t i = first; i < end && i < model.rows.size(); ++i) {
    visible.push_back({model.rows[i], model.selected.contains(model.rows[i].path)});
  }

  const widgets::FontSpec name_font{nullptr, 13.5f};
  const widgets::FontSpec tag_font{nullptr, 12.5f};
  ImGui::PushID("tree-row");
  for (std::size_t k = 0; k < visible.size(); ++k) {
    const wx::Row& row = visible[k].row;
    const std::size_t index = first + k;
    const float y = origin.y + kRowHeight * static_cast<float>(index);
    const ImRect band(left, y, right, y + kRowHeight);
    const float cy = y + kRowHeight / 2;
    const bool folder = row.kind == wx::EntryKind::Directory;

    const ImGuiID id = ImGui::GetID(row.path.c_str());
    ImGui::ItemAdd(band, id, nullptr, ImGuiItemFlags_NoNav);
    bool hovered = false;
    bool held = false;
    constexpr int kRowButtonFlags = static_cast<int>(ImGuiButtonFlags_PressedOnClick) |
                                    static_cast<int>(ImGuiButtonFlags_MouseButtonLeft) |
                                    static_cast<int>(ImGuiButtonFlags_MouseButtonRight) |
                                    static_cast<int>(ImGuiButtonFlags_NoNavFocus);
    const bool pressed = ImGui::ButtonBehavior(band, id, &hovered, &held, kRowButtonFlags);

    const bool cut = is_cut(frame.cut_paths, row.path);
    if (frame.drop_target && *frame.drop_target == row.path) {
      draw->AddRectFilled(band.Min, band.Max, colour(18));
      draw->AddRect(ImVec2(band.Min.x + 0.5f, band.Min.y + 0.5f),
                    ImVec2(band.Max.x - 0.5f, band.Max.y - 0.5f), colour(37));
    } else if (visible[k].selected) {
      draw->AddRectFilled(band.Min, band.Max, colour(frame.focused ? 18 : 19));
    } else if (hovered && !frame.dragging) {
      draw->AddRectFilled(band.Min, band.Max, colour(16));
    }
    if (model.selected.size() >= 2 && frame.focused && model.focus == row.path) {
      draw->AddRect(ImVec2(band.Min.x + 0.5f, band.Min.y + 0.5f),
                    ImVec2(band.Max.x - 0.5f, band.Max.y - 0.5f), colour(31));
    }

    const float x = left + 4 + 14 * static_cast<float>(row.depth);
    const auto dim = [&](ImU32 c) {
      if (row.ignored) c = scaled(c, 0.5f);
      if (cut) c = scaled(c, 0.5f);
      return c;
    };
    const ImVec2 icon_min(x + 18, cy - 8);
    const ImVec2 icon_max(x + 34, cy + 8);
    if (folder) {
      shell::paint(draw, ImVec2(x + 1, cy - 6), ImVec2(x + 13, cy + 6),
                   row.expanded ? Icon::ChevronDown : Icon::ChevronRight, colour(34), 12.0f);
      shell::paint(draw, icon_min, icon_max, row.expanded ? Icon::FolderOpen : Icon::Folder,
                   dim(colour(kFolderColour)), 16.0f);
    } else if (const auto badge = file_badge(row.name); badge && frame.file_icons) {
      const ImU32 ink = dim(badge->colour);
      const ImVec2 centre(x + 26, cy);
      const ImVec2 box_min(centre.x - 7.5f, centre.y - 6.5f);
      const ImVec2 box_max(centre.x + 7.5f, centre.y + 6.5f);
      draw->AddRectFilled(box_min, box_max, scaled(ink, 0.22f), 2.0f);
      draw->AddRect(box_min, box_max, ink, 2.0f);
      const float size = badge->text.size() <= 1 ? 9.0f : 8.0f;
      ImFont* medium = shell::family_font(shell::kUiMedium);
      const ImVec2 text_size = medium->CalcTextSizeA(size, FLT_MAX, 0.0f, badge->text.data(),
                                                     badge->text.data() + badge->text.size());
      draw->AddText(medium, size,
                    ImVec2(centre.x - text_size.x / 2, centre.y + 0.5f - text_size.y / 2), ink,
                    badge->text.data(), badge->text.data() + badge->text.size());
    } else {
      shell::paint(draw, icon_min, icon_max, Icon::File, dim(file_color(row.name)), 16.0f);
    }

    std::optional<std::string> tag;
    if (row.kind == wx::EntryKind::BrokenLink) {
      tag = "broken link";
    } else if (row.symlink) {
      tag = "\u21aa";
    }
    const auto sessions = frame.edited_by.find(row.path);
    const bool has_sessions = sessions != frame.edited_by.end() && !sessions->second.empty();
    std::string label = row.label();
    if (row.loading) label += "\u2026";
    float room = right - 8 - (x + 38);
    if (has_sessions) room -= 12;
    if (tag) room -= widgets::text_width(*tag, tag_font) + 6;
    room = std::max(0.0f, room);
    const std::string shown = room > 0 ? widgets::elide_end(label, name_font, room) : std::string();
    std::optional<ImU32> git_ink;
    if (frame.git != nullptr) git_ink = git_colour(*frame.git, row.path, folder);
    ImU32 name_ink = git_ink ? *git_ink : row.ignored ? colour(34) : colour(32);
    if (cut) name_ink = scaled(name_ink, 0.5f);
    draw->AddText(ImGui::GetFont(), name_font.size, ImVec2(x + 38, cy - name_font.size / 2 - 1),
                  name_ink, shown.c_str());
    float after = x + 38 + widgets::text_width(shown, name_font);
    if (has_sessions) {
      draw->AddCircleFilled(ImVec2(after + 9, cy), 2.5f, colour(38));
      after += 12;
    }
    if (tag) {
      draw->AddText(ImGui::GetFont(), tag_font.size, ImVec2(after + 6, cy - tag_font.size / 2 - 1),
                    colour(35), tag->c_str());
    }

    if (hovered && !frame.dragging && ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal)) {
      std::string tip = row.symlink ? fmt::format("{} (symbolic link)", row.path) : row.path;
      if (row.ignored) tip += "\nIgnored (.gitignore)";
      if (cut) tip += "\nCut: Paste moves it";
      if (has_sessions) {
        tip += "\nEdited by ";
        for (std::size_t s = 0; s < sessions->second.size(); ++s) {
          if (s > 0) tip += ", ";
          tip += sessions->second[s];
        }
      }
      ImGui::SetTooltip("%s", tip.c_str());
    }

    const bool left_press = pressed && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    const bool right_press = pressed && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    if (left_press || right_press) frame.clicked_in_tree = true;
    if (held && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) frame.drag_started = row.path;
    if (right_press) {
      frame.menu_request = {{row.path, folder}};
    } else if (left_press && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
      frame.double_clicked = row.path;
    } else if (left_press) {
      frame.clicked = {{row.path, folder}};
    }
  }
  ImGui::PopID();
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(
      ImVec2(std::max(0.0f, right - left), kRowHeight * static_cast<float>(frame.row_count)));
}

}  // namespace vem::ui::explorer
