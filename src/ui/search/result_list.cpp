// The result area of the Find in Files panel: a virtualised tree of file rows
// and match-line rows with a selection, keyboard movement and a row menu.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/search/search_view.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/icons.h"
#include "ui/shell/theme.h"
#include "ui/widgets/widgets.h"
#include "workbench/explorer/file_badges.h"

namespace vem::ui::search {
namespace {

namespace act = wsearch::search_act;
using widgets::colour;

std::string_view list_file_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view list_folder(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool list_boundary(std::string_view text, std::size_t at) {
  return at == text.size() ||
         (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

std::uint64_t list_group_matches(const wsearch::FileGroup& group) {
  std::uint64_t count = 0;
  for (const auto& line : group.lines)
    count += std::max<std::size_t>(line.ranges.size(), 1);
  return count;
}

void list_text(ImDrawList* draw, ImFont* font, float size, float x, float cy, ImU32 col,
               std::string_view text) {
  const float height = font->CalcTextSizeA(size, FLT_MAX, 0, "A").y;
  draw->AddText(font, size, ImVec2(x, cy - height / 2), col, text.data(),
                text.data() + text.size());
}

// The shown text of a match line with its matches marked, as segments drawn
// one after the other.
void paint_line(ImDrawList* draw, float x, float cy, const core::search::LineMatch& line,
                bool excluded) {
  ImFont* font = shell::family_font("monospace");
  constexpr float kSize = 14.0f;
  const ImU32 base = colour(excluded ? slot::kFaint : slot::kText);
  const std::string_view text = line.text;
  const std::size_t len = text.size();
  const std::size_t skip = std::min(text.find_first_not_of(" \t"), len);
  const std::size_t ws = line.offset;
  std::size_t pos = skip;
  const float height = font->CalcTextSizeA(kSize, FLT_MAX, 0, "A").y;
  const float top = cy - height / 2;
  const auto segment = [&](std::string_view piece, bool match) {
    const ImVec2 extent =
        font->CalcTextSizeA(kSize, FLT_MAX, 0, piece.data(), piece.data() + piece.size());
    if (match && !excluded) {
      draw->AddRectFilled(ImVec2(x, top), ImVec2(x + extent.x, top + height),
                          colour(slot::kMatchBackground));
    }
    const ImU32 col = !match ? base : excluded ? colour(slot::kMuted) : colour(slot::kBright);
    draw->AddText(font, kSize, ImVec2(x, top), col, piece.data(), piece.data() + piece.size());
    if (match && excluded) {
      draw->AddLine(ImVec2(x, cy), ImVec2(x + extent.x, cy), colour(slot::kFaint));
    }
    x += extent.x;
  };
  if (ws > 0) segment("…", false);
  for (const core::search::MatchRange& range : line.ranges) {
    const std::size_t s = std::max(range.start, ws);
    const std::size_t e = std::min(range.end, ws + len);
    const bool empty_inside =
        range.start == range.end && range.start >= ws && range.start <= ws + len;
    if (!(s < e) && !empty_inside) continue;
    const std::size_t a = std::max(s - ws, skip);
    const std::size_t b = std::max(std::max(e, s) - ws, skip);
    if (a < pos || b > len || !list_boundary(text, a) || !list_boundary(text, b)) continue;
    segment(text.substr(pos, a - pos), false);
    segment(text.substr(a, b - a), true);
    pos = b;
  }
  segment(text.substr(pos), false);
  if (line.truncated) segment("…", false);
}

}  // namespace

void SearchView::results(const ImRect& area, const wsearch::Panel& panel,
                         std::vector<wsearch::SearchAction>& actions) {
  const wsearch::Results& results = panel.results;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (results.rows.empty()) {
    const char* hint = nullptr;
    if (std::holds_alternative<wsearch::PhaseIdle>(panel.phase) && panel.query.empty()) {
      hint = "Type what to look for, then Enter.";
    } else if (std::holds_alternative<wsearch::PhaseDone>(panel.phase)) {
      hint = "No matches";
    }
    if (hint != nullptr) {
      list_text(draw, ImGui::GetFont(), shell::kBodyTextSize, area.Min.x + 12, area.Min.y + 16,
                colour(slot::kMuted), hint);
    }
    return;
  }
  const std::size_t count = results.rows.size();
  const ImGuiID focus_id = ImGui::GetID("search-list");
  const bool focused = ImGui::GetFocusID() == focus_id || ImGui::GetActiveID() == focus_id;
  std::optional<wsearch::SearchAction> action;
  std::optional<std::size_t> selection = results.selected;
  bool selection_moved = false;
  if (focused) {
    widgets::keep_keys(focus_id, widgets::KeepKeys{false, true, true, false});
    const bool plain = ImGui::GetIO().KeyMods == ImGuiMod_None;
    const auto pressed = [&](ImGuiKey key) { return plain && ImGui::IsKeyPressed(key, true); };
    const std::int64_t page =
        std::max<std::int64_t>(static_cast<std::int64_t>(list_height / kResultRowHeight), 1);
    std::int64_t movement = 0;
    bool moved = false;
    if (pressed(ImGuiKey_DownArrow)) movement += 1, moved = true;
    if (pressed(ImGuiKey_UpArrow)) movement -= 1, moved = true;
    if (pressed(ImGuiKey_PageDown)) movement += page, moved = true;
    if (pressed(ImGuiKey_PageUp)) movement -= page, moved = true;
    const bool home = pressed(ImGuiKey_Home);
    const bool end = pressed(ImGuiKey_End);
    if (moved || home || end) {
      const auto last = static_cast<std::int64_t>(count - 1);
      if (end) {
        selection = count - 1;
      } else if (home) {
        selection = 0;
      } else if (selection) {
        selection = static_cast<std::size_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(*selection) + movement, 0, last));
      } else {
        selection = movement < 0 ? count - 1 : 0;
      }
      selection_moved = true;
      scroll_to = selection;
    }
    if (selection) {
      const wsearch::Row row = results.rows[*selection];
      if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeypadEnter)) {
        action = act::Open{row};
      } else if (ImGui::GetIO().KeyCtrl && ImGui::IsKeyPressed(ImGuiKey_C, false)) {
        ImGui::SetClipboardText(results.row_text(*selection).c_str());
      } else if (panel.show_replace && pressed(ImGuiKey_Space)) {
        action = act::ToggleExcluded{row};
      } else if (pressed(ImGuiKey_LeftArrow)) {
        if (row.kind == wsearch::Row::Kind::Line) {
          const auto file_row = std::ranges::find(results.rows, wsearch::Row::file(row.group));
          selection = static_cast<std::size_t>(file_row - results.rows.begin());
          selection_moved = true;
          scroll_to = selection;
        } else {
          action = act::SetExpanded{row.group, pressed(ImGuiKey_RightArrow)};
        }
      } else if (pressed(ImGuiKey_RightArrow)) {
        action = act::SetExpanded{row.group, true};
      }
    }
  }
  if (selection_moved) actions.emplace_back(act::Select{selection});

  if (scroll_to) {
    const float target = kResultRowHeight * static_cast<float>(*scroll_to);
    const float height = std::max(list_height, kResultRowHeight);
    if (list_offset > target) {
      list_offset = target;
    } else if (target + kResultRowHeight > list_offset + height) {
      list_offset = target + kResultRowHeight - height;
    }
    scroll_to.reset();
    ImGui::SetNextWindowScroll(ImVec2(0, list_offset));
  }
  ImGui::SetCursorScreenPos(area.Min);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  ImGui::BeginChild("search-results", area.GetSize(), ImGuiChildFlags_None,
                    ImGuiWindowFlags_NoBackground);
  ImDrawList* list_draw = ImGui::GetWindowDrawList();
  const float top = ImGui::GetScrollY();
  const float bottom = top + ImGui::GetWindowHeight();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const auto first = static_cast<std::size_t>(std::max(std::floor(top / kResultRowHeight), 0.0f));
  const std::size_t last =
      std::min(static_cast<std::size_t>(std::ceil(bottom / kResultRowHeight)), count);
  std::optional<wsearch::SearchAction> chevron;
  std::optional<wsearch::SearchAction> double_click;
  for (std::size_t i = first; i < last; ++i) {
    const wsearch::Row row = results.rows[i];
    if (row.group >= results.groups.size()) continue;
    const wsearch::FileGroup& group = results.groups[row.group];
    const float row_top = origin.y + kResultRowHeight * static_cast<float>(i);
    const float cy = row_top + kResultRowHeight / 2;
    const float x0 = origin.x;
    ImGui::SetCursorScreenPos(ImVec2(x0, row_top));
    ImGui::PushID("search-row");
    ImGui::PushID(static_cast<int>(i));
    ImGui::InvisibleButton("##row", ImVec2(width, kResultRowHeight),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered();
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
      actions.emplace_back(act::Select{i});
      ImGui::SetFocusID(focus_id, ImGui::GetCurrentWindow());
      if (row.kind == wsearch::Row::Kind::File) {
        const float px = ImGui::GetIO().MouseClickedPos[0].x;
        if (px >= x0 + 4 && px <= x0 + 20) chevron = act::SetExpanded{row.group, !group.expanded};
      }
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) double_click = act::Open{row};
    }
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
      actions.emplace_back(act::Select{i});
      menu_row = row;
      ImGui::OpenPopup("search-row-menu");
    }
    ImGui::PopID();
    ImGui::PopID();
    const bool selected = selection_moved ? selection == i : results.selected == i;
    if (selected) {
      list_draw->AddRectFilled(ImVec2(x0, row_top), ImVec2(x0 + width, row_top + kResultRowHeight),
                               colour(focused ? slot::kSelectedFocused : slot::kSelected));
    } else if (hovered) {
      list_draw->AddRectFilled(ImVec2(x0, row_top), ImVec2(x0 + width, row_top + kResultRowHeight),
                               colour(slot::kHover));
    }
    if (row.kind == wsearch::Row::Kind::File) {
      shell::paint(list_draw, ImVec2(x0 + 7, cy - 5), ImVec2(x0 + 17, cy + 5),
                   group.expanded ? shell::Icon::ChevronDown : shell::Icon::ChevronRight,
                   colour(slot::kMuted), 10.0f);
      const ImU32 tint = colour(workbench::explorer::file_color(list_file_name(group.path)));
      shell::paint(list_draw, ImVec2(x0 + 21.5f, cy - 6.5f), ImVec2(x0 + 34.5f, cy + 6.5f),
                   shell::Icon::File, tint, 13.0f);
      const std::string_view name = list_file_name(group.path);
      const bool excluded = panel.show_replace && group.excluded;
      list_text(list_draw, ImGui::GetFont(), shell::kBodyTextSize, x0 + 40, cy,
                colour(excluded ? slot::kFaint : slot::kText), name);
      std::string label = fmt::format("{}", list_group_matches(group));
      if (group.buffer_version) label += " · unsaved";
      if (group.note) label += " · changed";
      if (excluded) label += " · excluded";
      if (!group.utf8) label += " · not UTF-8";
      const widgets::FontSpec small{nullptr, shell::kSmallTextSize};
      const widgets::FontSpec body{nullptr, shell::kBodyTextSize};
      float label_x = x0 + 40 + widgets::text_width(name, body) + 8;
      const std::string_view folder = list_folder(group.path);
      const float room = std::min(ImGui::GetWindowDrawList()->GetClipRectMax().x, x0 + width) - 8 -
                         label_x - widgets::text_width(label, small) - 8;
      if (!folder.empty() && room > 24) {
        const std::string shown = widgets::elide_start(folder, small, room);
        list_text(list_draw, ImGui::GetFont(), shell::kSmallTextSize, label_x, cy,
                  colour(slot::kFaint), shown);
        label_x += widgets::text_width(shown, small) + 8;
      }
      list_text(list_draw, ImGui::GetFont(), shell::kSmallTextSize, label_x, cy,
                colour(group.note ? slot::kWarning : slot::kMuted), label);
      if (hovered) {
        if (group.note) {
          ImGui::SetTooltip("%s", fmt::format("{} — {}", group.path, *group.note).c_str());
        } else if (group.buffer_version) {
          ImGui::SetTooltip("%s",
                            fmt::format("{} — unsaved changes in the editor", group.path).c_str());
        } else {
          ImGui::SetTooltip("%s", group.path.c_str());
        }
      }
    } else if (row.line < group.lines.size()) {
      const auto& line = group.lines[row.line];
      const bool excluded =
          panel.show_replace && (group.excluded || group.excluded_lines.contains(line.line));
      const std::string number = fmt::format("{}", line.line);
      const float number_width =
          widgets::text_width(number, widgets::FontSpec{nullptr, shell::kSmallTextSize});
      list_text(list_draw, ImGui::GetFont(), shell::kSmallTextSize, x0 + 58 - number_width, cy,
                colour(slot::kFaint), number);
      paint_line(list_draw, x0 + 66, cy, line, excluded);
    }
  }
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(width, kResultRowHeight * static_cast<float>(count)));

  // The row menu.
  ImGui::SetNextWindowSize(ImVec2(240, 0));
  if (ImGui::BeginPopup("search-row-menu")) {
    if (menu_row && menu_row->group < results.groups.size()) {
      const wsearch::Row row = *menu_row;
      const wsearch::FileGroup& group = results.groups[row.group];
      const bool is_file = row.kind == wsearch::Row::Kind::File;
      const bool openable = group.path_exact && group.utf8;
      const auto choose = [&](wsearch::SearchAction chosen) {
        action = std::move(chosen);
        ImGui::CloseCurrentPopup();
      };
      if (widgets::menu_item("Open", "Enter", openable)) choose(act::Open{row});
      if (is_file && widgets::menu_item(group.expanded ? "Collapse" : "Expand", "", true)) {
        choose(act::SetExpanded{row.group, !group.expanded});
      }
      ImGui::Separator();
      const auto row_index = std::ranges::find(results.rows, row) - results.rows.begin();
      if (widgets::menu_item(is_file ? "Copy Path" : "Copy Line", "Ctrl+C", true)) {
        ImGui::SetClipboardText(results.row_text(static_cast<std::size_t>(row_index)).c_str());
        ImGui::CloseCurrentPopup();
      }
      if (!is_file && widgets::menu_item("Copy Path", "", true)) {
        ImGui::SetClipboardText(group.path.c_str());
        ImGui::CloseCurrentPopup();
      }
      if (widgets::menu_item("Copy All Results", "", true)) {
        ImGui::SetClipboardText(results.all_text().c_str());
        ImGui::CloseCurrentPopup();
      }
      if (panel.show_replace) {
        ImGui::Separator();
        const bool marked = is_file ? group.excluded
                                    : (row.line < group.lines.size() &&
                                       group.excluded_lines.contains(group.lines[row.line].line));
        if (widgets::menu_item(marked ? "Include in Replace" : "Exclude from Replace", "Space",
                               true)) {
          choose(act::ToggleExcluded{row});
        }
        if (widgets::menu_item(is_file ? "Replace in This File…" : "Replace This Line…", "",
                               openable && !panel.searching())) {
          choose(act::Preview{row});
        }
      }
    }
    ImGui::EndPopup();
  } else {
    menu_row.reset();
  }
  list_height = ImGui::GetWindowHeight();
  list_offset = std::clamp(ImGui::GetScrollY(), 0.0f, ImGui::GetScrollMaxY());
  ImGui::EndChild();
  ImGui::PopStyleVar(2);
  if (focus_list_) {
    ImGui::SetFocusID(focus_id, ImGui::GetCurrentWindow());
    focus_list_ = false;
  }
  if (action) {
    actions.push_back(std::move(*action));
  } else if (chevron) {
    actions.push_back(std::move(*chevron));
  } else if (double_click) {
    actions.push_back(std::move(*double_click));
  }
}

}  // namespace vem::ui::search
