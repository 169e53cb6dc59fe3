// The tab strip of one editor group and its tab menu.

#include <algorithm>

#include "ui/editor/editor_pass.h"
#include "ui/shell/icons.h"
#include "ui/shell/shell_widgets.h"
#include "workbench/explorer/file_badges.h"
#include "workbench/groups/tab_labels.h"

namespace vem::ui::editor {

namespace ws = workbench::shell;
using shell::Icon;
using workbench::groups::Tab;
using workbench::groups::TabKind;

namespace {

constexpr float kTabPadding = 58.0f;
constexpr float kTabLabelMost = 240.0f;
constexpr float kTabLeast = 130.0f;

std::string tab_text(const Tab& tab) {
  switch (tab.kind.type) {
    case TabKind::Type::Document:
    case TabKind::Type::Large:
    case TabKind::Type::Image:
      return tab.kind.path;
    case TabKind::Type::Git:
      return "Git";
    case TabKind::Type::GitHub:
      return "Pull Request";
    case TabKind::Type::Tasks:
      return "Agent Tasks";
  }
  return {};
}

// The label shortened in the middle to `width`, counting characters.
std::string tab_label_fit(const std::string& label, float size, float width) {
  if (shell::text_width(label, size) <= width) return label;
  std::vector<std::size_t> starts;  // byte offset of every character
  for (std::size_t i = 0; i < label.size(); ++i)
    if ((static_cast<unsigned char>(label[i]) & 0xC0) != 0x80) starts.push_back(i);
  const std::size_t chars = starts.size();
  for (std::size_t keep = chars; keep-- > 0;) {
    const std::size_t head = (keep + 1) / 2;
    const std::size_t tail = keep - head;
    const std::string shortened = label.substr(0, head < chars ? starts[head] : label.size()) +
                                  "\u2026" + label.substr(starts[chars - tail]);
    if (shell::text_width(shortened, size) <= width) return shortened;
  }
  return "\u2026";
}

std::string tab_file_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each tab's width: the desired widths when they fit, else shrunk evenly but
// never below the least width.
std::vector<float> tab_widths(const std::vector<float>& desired, float room) {
  float total = 0;
  for (float w : desired)
    total += w;
  if (total <= room || total <= 0) return desired;
  std::vector<float> out;
  out.reserve(desired.size());
  for (float w : desired)
    out.push_back(std::max(kTabLeast, w * room / total));
  return out;
}

}  // namespace

std::vector<std::pair<std::uint64_t, ImRect>> EditorView::tab_strip(Pass& pass, const ImRect& strip,
                                                                    std::uint64_t group_id,
                                                                    bool active, bool several) {
  std::vector<std::pair<std::uint64_t, ImRect>> out;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(strip.Min, strip.Max, pass.colour(colour::kTabStrip));
  draw->AddLine(ImVec2(strip.Min.x, strip.Max.y - 0.5f), ImVec2(strip.Max.x, strip.Max.y - 0.5f),
                pass.colour(colour::kSeparator));
  const workbench::groups::Group* group = pass.workbench.documents().groups().group(group_id);
  if (group == nullptr) return out;

  std::vector<std::string> texts;
  texts.reserve(group->tabs.size());
  for (const Tab& tab : group->tabs)
    texts.push_back(tab_text(tab));
  const std::vector<std::string> labels = workbench::groups::tab_labels(texts);
  std::vector<float> desired;
  for (const std::string& label : labels)
    desired.push_back(std::min(shell::text_width(label, shell::kBodyText), kTabLabelMost) +
                      kTabPadding);
  const ImRect area(strip.Min, ImVec2(strip.Max.x, strip.Max.y - 1));
  const std::vector<float> widths = tab_widths(desired, area.GetWidth());
  // Tabs that still do not fit scroll so that the active one shows.
  float offset = 0;
  if (group->active && *group->active < widths.size()) {
    float right = 0;
    for (std::size_t i = 0; i <= *group->active; ++i)
      right += widths[i];
    offset = std::max(0.0f, right - area.GetWidth());
  }

  // The file's colour from the explorer's table; a number the theme has no
  // colour for shows in the muted text colour rather than not at all.
  const auto file_icon_colour = [&pass](const std::string& path) {
    const ImU32 tint = pass.colour(workbench::explorer::file_color(tab_file_name(path)));
    return (tint & IM_COL32_A_MASK) != 0 ? tint : pass.colour(colour::kMutedText);
  };
  std::optional<std::uint64_t> activate;
  std::optional<std::uint64_t> close;
  draw->PushClipRect(area.Min, area.Max, true);
  float x = area.Min.x - offset;
  for (std::size_t i = 0; i < group->tabs.size(); ++i) {
    const Tab& tab = group->tabs[i];
    const ImRect rect(ImVec2(x, area.Min.y), ImVec2(x + widths[i], area.Max.y));
    x += widths[i];
    out.emplace_back(tab.view, rect);
    if (rect.Max.x <= area.Min.x || rect.Min.x >= area.Max.x) continue;
    const bool is_active = group->active == i;
    const workbench::documents::OpenDocument* document =
        tab.kind.type == TabKind::Type::Document ? pass.workbench.documents().get(tab.kind.path)
                                                 : nullptr;
    const bool dirty = document != nullptr && document->dirty();
    const bool deleted =
        document != nullptr && document->disk_state == workbench::documents::DiskState::Deleted;
    const float mid = rect.GetCenter().y;
    ImGui::PushID(static_cast<int>(tab.view));
    ImGui::PushID("editor-tab");

    // The close button comes first so that it takes the pointer from the tab.
    const ImRect close_box(ImVec2(rect.Max.x - 15 - 9, mid - 9),
                           ImVec2(rect.Max.x - 15 + 9, mid + 9));
    ImGui::SetCursorScreenPos(close_box.Min);
    const bool close_clicked = ImGui::InvisibleButton("editor-tab-close", close_box.GetSize());
    const bool close_hovered = ImGui::IsItemHovered();
    if (close_hovered) {
      const std::string tip =
          dirty ? std::string("Unsaved changes \u2014 close")
                : pass.frame.with_chord("Close", workbench::CommandId::EditorClose);
      ImGui::SetItemTooltip("%s", tip.c_str());
    }

    ImGui::SetCursorScreenPos(rect.Min);
    ImGui::InvisibleButton("tab", rect.GetSize(),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const bool hovered = ImGui::IsItemHovered();
    const bool held = ImGui::IsItemActive();
    const bool activated = ImGui::IsItemActivated();
    const bool middle_clicked =
        ImGui::IsItemDeactivated() && hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Middle);
    if (hovered && !close_hovered) {
      ImGui::SetItemTooltip("%s", tab.kind.has_path() ? tab.kind.path.c_str() : labels[i].c_str());
    }

    if (is_active) {
      draw->AddRectFilled(rect.Min, rect.Max, pass.colour(colour::kEditorBg));
      draw->AddRectFilled(ImVec2(rect.Min.x, rect.Max.y - 1), ImVec2(rect.Max.x, rect.Max.y + 1),
                          pass.colour(active || !several ? colour::kAccent : colour::kBorder));
    } else if (hovered || close_hovered) {
      draw->AddRectFilled(rect.Min, rect.Max, pass.colour(colour::kPanel));
    }
    draw->AddLine(ImVec2(rect.Max.x - 0.5f, rect.Min.y), ImVec2(rect.Max.x - 0.5f, rect.Max.y),
                  pass.colour(colour::kSeparator));

    const ImVec2 icon_centre(rect.Min.x + 17, mid);
    const ImVec2 icon_min(icon_centre.x - 7, icon_centre.y - 7);
    const ImVec2 icon_max(icon_centre.x + 7, icon_centre.y + 7);
    switch (tab.kind.type) {
      case TabKind::Type::Document:
      case TabKind::Type::Large:
      case TabKind::Type::Image:
        shell::paint(draw, icon_min, icon_max, Icon::File, file_icon_colour(tab.kind.path), 14);
        break;
      case TabKind::Type::Git:
        shell::paint(draw, icon_min, icon_max, Icon::Branch, pass.colour(colour::kMutedText), 14);
        break;
      case TabKind::Type::GitHub:
        shell::paint(draw, icon_min, icon_max, Icon::PullRequest, pass.colour(colour::kMutedText),
                     14);
        break;
      case TabKind::Type::Tasks:
        shell::paint(draw, icon_min, icon_max, Icon::List, pass.colour(colour::kAgent), 14);
        break;
    }

    const ImU32 label_colour = pass.colour(is_active ? colour::kStrongText : colour::kMutedText);
    const std::string label =
        tab_label_fit(labels[i], shell::kBodyText, std::max(0.0f, widths[i] - kTabPadding + 0.5f));
    shell::text_at(draw, rect.Min.x + 29, mid, shell::kBodyText, label_colour, label);
    if (deleted) {
      const float width = shell::text_width(label, shell::kBodyText);
      draw->AddLine(ImVec2(rect.Min.x + 29, mid), ImVec2(rect.Min.x + 29 + width, mid),
                    label_colour);
    }

    const ImVec2 inner_min(close_box.Min.x + 3, close_box.Min.y + 3);
    const ImVec2 inner_max(close_box.Max.x - 3, close_box.Max.y - 3);
    if (close_hovered) {
      draw->AddRectFilled(close_box.Min, close_box.Max, pass.colour(colour::kActiveBg), 3.0f);
      shell::paint(draw, inner_min, inner_max, Icon::Close, pass.colour(colour::kMutedText), 12);
    } else if (dirty) {
      draw->AddCircleFilled(close_box.GetCenter(), 4.0f, pass.colour(colour::kMutedText));
    } else {
      shell::paint(draw, inner_min, inner_max, tab.pinned ? Icon::Pin : Icon::Close,
                   pass.colour(colour::kMutedText), 12);
    }

    if (close_clicked) {
      close = tab.view;
    } else {
      if (activated && ImGui::IsMouseDown(ImGuiMouseButton_Left) &&
          ImGui::IsMousePosValid(&ImGui::GetIO().MousePos)) {
        tab_drag_ = TabDrag{tab.view, ImGui::GetIO().MousePos, false};
      }
      if (middle_clicked) close = tab.view;
      if (held && !is_active && !activate) activate = tab.view;
      if (ImGui::BeginPopupContextItem("tab-menu")) {
        tab_menu(pass, tab.view, group_id, tab.pinned, several);
        ImGui::EndPopup();
      }
    }
    ImGui::PopID();
    ImGui::PopID();
  }
  draw->PopClipRect();

  if (activate) pass.push(ws::edit::ActivateTab{*activate});
  if (close) pass.push(ws::edit::CloseViews{{*close}});
  return out;
}

void EditorView::tab_menu(Pass& pass, std::uint64_t view, std::uint64_t group, bool pinned,
                          bool several) {
  ImGui::Dummy(ImVec2(220, 0));
  if (shell::menu_item("Close", {}, true)) pass.push(ws::edit::CloseViews{{view}});
  if (shell::menu_item("Close Other Tabs", {}, true)) {
    std::vector<std::uint64_t> others = pass.workbench.group_views(group, false);
    std::erase(others, view);
    pass.push(ws::edit::CloseViews{std::move(others)});
  }
  if (shell::menu_item("Close Tabs to the Right", {}, true)) {
    pass.push(ws::edit::CloseTabsToRight{view});
  }
  if (shell::menu_item("Close All Tabs", {}, true)) {
    pass.push(ws::edit::CloseViews{pass.workbench.group_views(group, false)});
  }
  shell::separator_row();
  if (shell::menu_item(pinned ? "Unpin Tab" : "Pin Tab", {}, true)) {
    pass.push(ws::edit::SetPinned{view, !pinned});
  }
  shell::separator_row();
  using workbench::groups::SplitDirection;
  if (shell::menu_item("Split Right", {}, true)) {
    pass.push(ws::edit::SplitEditor{view, SplitDirection::Right});
  }
  if (shell::menu_item("Split Down", {}, true)) {
    pass.push(ws::edit::SplitEditor{view, SplitDirection::Down});
  }
  if (shell::menu_item("Move to Next Group", {}, true)) pass.push(ws::edit::MoveToGroup{view});
  if (shell::menu_item("Open in Other Group", {}, true)) {
    pass.push(ws::edit::OpenInOtherGroup{view});
  }
  if (several && shell::menu_item("Close Group", {}, true)) {
    pass.push(ws::edit::CloseGroup{group});
  }
}

}  // namespace vem::ui::editor
