// One frame of the editor area: the groups' frames, the dividers and the tab
// drop.

#include <cmath>
#include <set>

#include "ui/editor/editor_ids.h"
#include "ui/editor/editor_pass.h"
#include "ui/shell/shell_widgets.h"

namespace vem::ui::editor {

namespace ws = workbench::shell;
using workbench::groups::Group;
using workbench::groups::TabKind;

void editor_text(ImDrawList* draw, ImFont* font, float size, ImVec2 pos, ImU32 col,
                 std::string_view text) {
  draw->AddText(font != nullptr ? font : ImGui::GetFont(), size, pos, col, text.data(),
                text.data() + text.size());
}

void editor_text_centred(ImDrawList* draw, float size, const ImRect& rect, ImU32 col,
                         std::string_view text) {
  const float width = shell::text_width(text, size);
  const ImVec2 centre = rect.GetCenter();
  editor_text(draw, nullptr, size, ImVec2(centre.x - width / 2, centre.y - size * 0.6f), col, text);
}

namespace {

bool area_holds_point(const ImRect& rect, ImVec2 p) {
  return p.x >= rect.Min.x && p.x <= rect.Max.x && p.y >= rect.Min.y && p.y <= rect.Max.y;
}

ImRect area_rect_of(const workbench::groups::Rect& r) {
  return ImRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

// A divider's rectangle widened by `by` across it.
ImRect divider_sense(const workbench::groups::Divider& divider, float by) {
  ImRect rect = area_rect_of(divider.rect);
  if (divider.axis == workbench::groups::SplitAxis::Row) {
    rect.Min.x -= by;
    rect.Max.x += by;
  } else {
    rect.Min.y -= by;
    rect.Max.y += by;
  }
  return rect;
}

bool area_mouse_down() {
  for (int button = 0; button < ImGuiMouseButton_COUNT; ++button)
    if (ImGui::IsMouseDown(button)) return true;
  return false;
}

}  // namespace

EditorView::EditorView() = default;

std::string EditorFrame::with_chord(const char* text, workbench::CommandId command) const {
  const std::string keys = chord ? chord(command) : std::string();
  return keys.empty() ? std::string(text) : std::string(text) + " (" + keys + ")";
}

void EditorView::ui(const ImRect& rect, const Workbench& workbench, const EditorFrame& frame,
                    std::vector<ws::Action>& actions) {
  Pass pass{workbench, frame, actions, 0};
  if (!images_) images_.emplace();
  image_actions_.clear();
  large_wanted_.clear();
  repaint_after_.reset();
  const workbench::groups::EditorGroups& groups = workbench.documents().groups();

  // Forget what belongs to closed tabs.
  std::set<std::uint64_t> image_views;
  for (const auto& [group, tab] : groups.tabs())
    if (tab.kind.type == TabKind::Type::Image) image_views.insert(tab.view);
  drop_unused(
      *images_, [&](const std::string& path) { return workbench.image_info(path).has_value(); },
      image_views);

  const workbench::groups::Layout layout = groups.layout(
      workbench::groups::Rect{rect.Min.x, rect.Min.y, rect.GetWidth(), rect.GetHeight()});

  // A press in a group makes it the active group.
  const ImGuiIO& io = ImGui::GetIO();
  const bool pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left) ||
                       ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
                       ImGui::IsMouseClicked(ImGuiMouseButton_Middle);
  if (!frame.covered && !tab_drag_ && !divider_drag_ && pressed &&
      ImGui::IsMousePosValid(&io.MousePos) &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                             ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
    bool on_divider = false;
    for (const workbench::groups::Divider& divider : layout.dividers)
      on_divider = on_divider || area_holds_point(divider_sense(divider, 2), io.MousePos);
    if (!on_divider) {
      for (const auto& [id, area] : layout.groups) {
        if (area_holds_point(area_rect_of(area), io.MousePos)) {
          if (id != groups.active_group_id()) pass.push(ws::edit::ActivateGroup{id});
          break;
        }
      }
    }
  }

  pass.active_group = groups.active_group_id();
  frames_.clear();
  const bool several = layout.groups.size() >= 2;
  for (const auto& [id, area] : layout.groups) {
    current_group_ = id;
    const ImRect whole = area_rect_of(area);
    const ImRect strip(whole.Min, ImVec2(whole.Max.x, whole.Min.y + kStripHeight));
    const ImRect content(ImVec2(whole.Min.x, strip.Max.y), whole.Max);
    GroupFrame group_frame;
    group_frame.tabs = tab_strip(pass, strip, id, id == pass.active_group, several);
    group_frame.group = id;
    group_frame.strip = strip;
    group_frame.content = content;
    frames_.push_back(std::move(group_frame));
    const Group* group = groups.group(id);
    if (group == nullptr || !group->active || *group->active >= group->tabs.size()) {
      editor_text_centred(ImGui::GetWindowDrawList(), shell::kBodyText, content,
                          pass.colour(colour::kMutedText), "Drop a tab here, or open a file");
      continue;
    }
    group_content(pass, *group, content, id == pass.active_group);
  }
  current_group_ = pass.active_group;

  dividers(pass, layout.dividers);
  if (!area_mouse_down()) divider_drag_.reset();
  drop(pass);
}

void EditorView::group_content(Pass& pass, const Group& group, const ImRect& content, bool active) {
  const workbench::groups::Tab& tab = group.tabs[*group.active];
  const std::string child = "##group-content-" + std::to_string(group.id);
  ImGui::SetCursorScreenPos(content.Min);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  const bool open =
      ImGui::BeginChild(child.c_str(), content.GetSize(), ImGuiChildFlags_None,
                        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                            ImGuiWindowFlags_NoBackground);
  ImGui::PopStyleVar();
  if (open) {
    switch (tab.kind.type) {
      case TabKind::Type::Document:
        if (pass.workbench.documents().get(tab.kind.path) == nullptr) {
          editor_text_centred(ImGui::GetWindowDrawList(), shell::kBodyText, content,
                              pass.colour(colour::kMutedText), "Loading\u2026");
        } else {
          document_ui(pass, content, tab.view, tab.kind.path, active);
        }
        break;
      case TabKind::Type::Large:
        large_file_ui(pass.workbench,
                      LargeTab{tab.view, tab.kind.path, content.Min, content.Max, pass.frame.mono},
                      pass.frame.theme, large_wanted_);
        break;
      case TabKind::Type::Image:
        image_ui(*images_, pass.workbench,
                 ImageTab{tab.view, tab.kind.path, content.Min, content.Max}, pass.frame.theme,
                 image_actions_);
        break;
      case TabKind::Type::Git:
      case TabKind::Type::GitHub:
      case TabKind::Type::Tasks:
        // These pages belong to their own subsystems, which draw them.
        break;
    }
  }
  ImGui::EndChild();
}

void EditorView::dividers(Pass& pass, const std::vector<workbench::groups::Divider>& list) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImGuiIO& io = ImGui::GetIO();
  for (const workbench::groups::Divider& divider : list) {
    std::string id = "##divider-";
    for (bool second : divider.path)
      id += second ? '1' : '0';
    const ImRect sense = divider_sense(divider, 2);
    const bool row = divider.axis == workbench::groups::SplitAxis::Row;
    ImGui::SetCursorScreenPos(sense.Min);
    ImGui::InvisibleButton(
        id.c_str(), ImVec2(std::max(sense.GetWidth(), 1.0f), std::max(sense.GetHeight(), 1.0f)));
    const bool hovered = ImGui::IsItemHovered();
    const bool held = ImGui::IsItemActive();
    if (hovered || held) {
      ImGui::SetMouseCursor(row ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
    }
    draw->AddRectFilled(area_rect_of(divider.rect).Min, area_rect_of(divider.rect).Max,
                        pass.colour(hovered || held ? colour::kBorder : colour::kSeparator));
    if (ImGui::IsItemActivated()) divider_drag_ = divider;
    if (held && ImGui::IsMousePosValid(&io.MousePos) && !std::isnan(io.MousePos.x) &&
        !std::isnan(io.MousePos.y)) {
      const workbench::groups::Rect& bounds = divider_drag_ ? divider_drag_->area : divider.area;
      const float ratio = row ? divider_ratio(io.MousePos.x, bounds.x, bounds.width)
                              : divider_ratio(io.MousePos.y, bounds.y, bounds.height);
      const std::vector<bool>& path = divider_drag_ ? divider_drag_->path : divider.path;
      pass.push(ws::edit::SetSplitRatio{path, ratio});
    }
    if (ImGui::IsItemDeactivated()) divider_drag_.reset();
  }
}

void EditorView::drop(Pass& pass) {
  if (!tab_drag_) return;
  const ImGuiIO& io = ImGui::GetIO();
  const bool down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
  std::optional<DropTarget> target;
  if (ImGui::IsMousePosValid(&io.MousePos)) {
    const float dx = io.MousePos.x - tab_drag_->origin.x;
    const float dy = io.MousePos.y - tab_drag_->origin.y;
    if (dx * dx + dy * dy > 36.0f) tab_drag_->moved = true;
    if (tab_drag_->moved) target = drop_target(frames_, io.MousePos);
  }
  if (down) {
    if (!target) return;
    // The indicator goes on the foreground, above everything the area drew.
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    const ImU32 accent = pass.colour(colour::kAccent);
    const ImU32 faint = ImGui::GetColorU32(accent, 0.25f);
    if (const auto* strip = std::get_if<StripDrop>(&*target)) {
      for (const GroupFrame& frame : frames_) {
        if (frame.group != strip->group) continue;
        fg->AddRectFilled(ImVec2(strip->mark_x - 1, frame.strip.Min.y + 3),
                          ImVec2(strip->mark_x + 1, frame.strip.Max.y - 3), accent);
      }
    } else if (const auto* edge = std::get_if<EdgeDrop>(&*target)) {
      for (const GroupFrame& frame : frames_) {
        if (frame.group != edge->group) continue;
        const ImRect half = zone_half(frame.content, edge->zone);
        fg->AddRectFilled(half.Min, half.Max, faint);
      }
    } else if (const auto* middle = std::get_if<MiddleDrop>(&*target)) {
      for (const GroupFrame& frame : frames_) {
        if (frame.group != middle->group) continue;
        fg->AddRectFilled(frame.content.Min, frame.content.Max, faint);
      }
    }
    ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    return;
  }
  const TabDrag drag = *tab_drag_;
  tab_drag_.reset();
  if (!target) return;
  if (const auto* strip = std::get_if<StripDrop>(&*target)) {
    std::size_t index = strip->index;
    for (const GroupFrame& frame : frames_) {
      if (frame.group != strip->group) continue;
      for (std::size_t i = 0; i < frame.tabs.size(); ++i)
        if (frame.tabs[i].first == drag.view && i < index) --index;
    }
    pass.push(ws::edit::DropTab{drag.view, strip->group, std::nullopt, index});
  } else if (const auto* edge = std::get_if<EdgeDrop>(&*target)) {
    pass.push(ws::edit::DropTab{drag.view, edge->group,
                                static_cast<workbench::groups::SplitDirection>(edge->zone),
                                std::nullopt});
  } else if (const auto* middle = std::get_if<MiddleDrop>(&*target)) {
    pass.push(ws::edit::DropTab{drag.view, middle->group, std::nullopt, std::nullopt});
  }
}

bool EditorView::after_pass(Workbench& workbench) {
  if (images_) apply_image_actions(*images_, image_actions_);
  for (const ImageAction& action : image_actions_) {
    if (const auto* later = std::get_if<RepaintAfter>(&action)) {
      repaint_after_ = repaint_after_ ? std::min(*repaint_after_, later->seconds) : later->seconds;
    }
  }
  image_actions_.clear();
  const bool more = load_wanted_lines(workbench, large_wanted_);
  large_wanted_.clear();
  return more;
}

void EditorView::give_editor_focus(std::uint64_t group) {
  focus_request_ = code_editor_id(group);
}

}  // namespace vem::ui::editor
