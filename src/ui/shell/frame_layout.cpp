// The window's regions: backgrounds, the activity bar, the side panel, the
// bottom panel's header and body, and the three splitters.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/shell/icons.h"
#include "ui/shell/shell_colors.h"
#include "ui/shell/shell_widgets.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/app/commands/layout/regions.h"
#include "workbench/app/commands/layout/tool.h"
#include "workbench/shell/shell_texts.h"

namespace vem::ui::shell {
namespace {

using workbench::Tool;

struct ToolButton {
  Tool tool;
  const char* title;
  CommandId command;
  Icon icon;
};

constexpr ToolButton kTools[] = {
    {Tool::Project, "Project", CommandId::WorkbenchToggleProject, Icon::Folder},
    {Tool::Search, "Search", CommandId::WorkbenchToggleSearch, Icon::Search},
    {Tool::Git, "Git", CommandId::WorkbenchToggleGit, Icon::Branch},
    {Tool::GitHub, "GitHub", CommandId::WorkbenchToggleGitHub, Icon::GitHub},
    {Tool::Claude, "Claude Code", CommandId::WorkbenchToggleClaude, Icon::Spark},
    {Tool::Tests, "Tests", CommandId::TestsShow, Icon::Flask},
    {Tool::Android, "Android Devices", CommandId::AndroidShowDevices, Icon::Device},
};

ImRect rect_of(const workbench::Region& region) {
  return ImRect(region.x, region.y, region.x + region.width, region.y + region.height);
}

void fill(ImDrawList* draw, const ImRect& rect, ImU32 color) {
  draw->AddRectFilled(rect.Min, rect.Max, color);
}

// A panel whose view belongs to a subsystem that has not landed: its title in
// a header and an empty state.
void empty_panel(const ImRect& rect, const char* title, const char* empty) {
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  text_at(draw, rect.Min.x + 10, rect.Min.y + 15.5f, kSmallText, c.text, title);
  text_at(draw, rect.Min.x + 12, rect.Min.y + 31 + 12 + 9, kBodyText, c.text_weak,
          elide_end(empty, kBodyText, std::max(0.0f, rect.GetWidth() - 24)));
}

}  // namespace

void WorkbenchUi::frame_regions() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const float width = viewport->Size.x;
  const float height = viewport->Size.y;
  const workbench::Regions regions = workbench::regions(workbench_->layout(), width, height);
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();

  fill(draw, ImRect(0, 0, width, height), c.window_bg);
  fill(draw, rect_of(regions.top_bar), c.top_bar_bg);
  fill(draw, rect_of(regions.activity_bar), c.activity_bar_bg);
  fill(draw, rect_of(regions.status_bar), c.status_bar_bg);
  if (regions.sidebar.shown) fill(draw, rect_of(regions.sidebar), c.side_panel_bg);
  if (regions.agents.shown) fill(draw, rect_of(regions.agents), c.side_panel_bg);
  if (regions.panel.shown) fill(draw, rect_of(regions.panel), c.bottom_panel_bg);
  if (regions.editor.shown) fill(draw, rect_of(regions.editor), c.editor_bg);

  toolbar(rect_of(regions.top_bar));
  activity_bar(rect_of(regions.activity_bar));
  if (regions.sidebar.shown) side_panel(rect_of(regions.sidebar));
  if (regions.editor.shown) editor_area(rect_of(regions.editor));
  if (regions.agents.shown) {
    empty_panel(rect_of(regions.agents), "Agents", "No Claude Code session is running.");
  }
  if (regions.panel.shown) bottom_panel(rect_of(regions.panel));
  status_bar(rect_of(regions.status_bar));

  const float between_bars = height - workbench::kTopBarHeight - workbench::kStatusBarHeight;
  const float side_right = regions.sidebar.shown ? regions.sidebar.x + regions.sidebar.width
                                                 : workbench::kActivityBarWidth;
  dragged_this_frame_ = false;
  if (regions.sidebar_splitter.shown) {
    splitter(Splitter::Side, rect_of(regions.sidebar_splitter), width, side_right, between_bars);
  }
  if (regions.agents_splitter.shown) {
    splitter(Splitter::Agents, rect_of(regions.agents_splitter), width, side_right, between_bars);
  }
  if (regions.panel_splitter.shown) {
    splitter(Splitter::Bottom, rect_of(regions.panel_splitter), width, side_right, between_bars);
  }
  if (!dragged_this_frame_) dragging_.reset();
}

void WorkbenchUi::activity_bar(const ImRect& bar) {
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float line_x = bar.Max.x - 0.5f;
  draw->AddLine(ImVec2(line_x, bar.Min.y), ImVec2(line_x, bar.Max.y), c.separator);

  const core::config::LayoutState& layout = workbench_->layout();
  std::optional<Tool> active;
  if (layout.sidebar_visible)
    active = workbench::parse_tool(layout.active_tool).value_or(Tool::Project);

  const float left = bar.Min.x + (bar.GetWidth() - 1 - 32) / 2;
  const auto button = [&](const char* id, float top, Icon icon, bool is_active, ImU32 icon_color,
                          const std::string& tooltip) {
    ImGui::SetCursorScreenPos(ImVec2(left, top));
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(32, 32));
    const bool hovered = ImGui::IsItemHovered();
    const ImRect rect(left, top, left + 32, top + 32);
    ImU32 color = icon_color;
    if (is_active) {
      draw->AddRectFilled(rect.Min, rect.Max, c.active_bg, 3.0f);
      color = c.text_strong;
    } else if (hovered) {
      draw->AddRectFilled(rect.Min, rect.Max, c.hover_bg, 3.0f);
      if (color == c.text_weak) color = c.text;
    }
    paint(draw, rect.Min, rect.Max, icon, color, 17.0f);
    if (hovered) ImGui::SetItemTooltip("%s", tooltip.c_str());
    return clicked;
  };

  float top = bar.Min.y + 4;
  for (const ToolButton& tool : kTools) {
    const std::string id = fmt::format("activity-{}", workbench::tool_key(tool.tool));
    const ImU32 color = tool.tool == Tool::Claude ? c.agent_orange : c.text_weak;
    if (button(id.c_str(), top, tool.icon, active == tool.tool, color,
               ws::with_chord(tool.title, keymap(), tool.command))) {
      push(ws::act::Command{tool.command});
    }
    if (tool.tool == Tool::Claude && facts_->claude_attention(*workbench_)) {
      draw->AddCircleFilled(ImVec2(left + 32 - 7, top + 7), 3.0f, c.agent_orange);
    }
    top += 34;
  }
  const std::string settings_tip =
      ws::with_chord_always("Settings", keymap(), CommandId::WorkbenchSettings);
  if (button("activity-settings", bar.Max.y - 4 - 32, Icon::Settings, open_layers().settings,
             c.text_weak, settings_tip)) {
    push(ws::act::Command{CommandId::WorkbenchSettings});
  }
}

void WorkbenchUi::side_panel(const ImRect& rect) {
  const Tool tool = workbench::parse_tool(workbench_->layout().active_tool).value_or(Tool::Project);
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  switch (tool) {
    case Tool::Project: {
      if (workbench_->workspace()) {
        explorer_view_.ui(rect, *workbench_, keymap(), now_);
        // The panel's requests for the shell, in the order they were made.
        for (CommandId command : std::exchange(explorer_view_.commands, {})) {
          push(ws::act::Command{command});
        }
        for (std::string& path : std::exchange(explorer_view_.reveals, {})) {
          push(ws::act::Reveal{std::move(path)});
        }
        break;
      }
      text_at(draw, rect.Min.x + 10, rect.Min.y + 15.5f, kSmallText, c.text, "Project");
      text_at(draw, rect.Min.x + 12, rect.Min.y + 31 + 12 + 9, kBodyText, c.text_weak,
              "No project open.");
      ImGui::SetCursorScreenPos(ImVec2(rect.Min.x + 12, rect.Min.y + 31 + 12 + 18 + 4));
      ImGui::PushID("no-project");
      if (button_enabled("Open\u2026", ButtonStyle::Plain, true)) {
        push(ws::act::Command{CommandId::WorkbenchOpenProject});
      }
      ImGui::PopID();
      break;
    }
    case Tool::Search:
      for (workbench::search::SearchAction& action :
           search_view_.ui(rect, workbench_->search(), workbench_->workspace() != nullptr, now_)) {
        push(ws::act::Search{std::move(action)});
      }
      break;
    case Tool::Git:
      empty_panel(rect, "Git", "No repository status yet.");
      break;
    case Tool::GitHub:
      empty_panel(rect, "GitHub", "Not signed in to GitHub.");
      break;
    case Tool::Claude:
      empty_panel(rect, "Claude Code", "No Claude Code session.");
      break;
    case Tool::Android:
      empty_panel(rect, "Android Devices", "No devices found.");
      break;
    case Tool::Tests:
      empty_panel(rect, "Tests", "No tests discovered.");
      break;
  }
}

std::optional<CommandId> WorkbenchUi::panel(float& right, Icon icon, const std::string& tooltip,
                                            CommandId command, const ImRect& header) {
  const Roles c = roles();
  const ImRect square(right - 26, header.GetCenter().y - 13, right, header.GetCenter().y + 13);
  right -= 26;
  ImGui::SetCursorScreenPos(square.Min);
  ImGui::PushID("panel-action");
  const bool clicked = ImGui::InvisibleButton(tooltip.c_str(), ImVec2(26, 26));
  ImGui::PopID();
  const bool hovered = ImGui::IsItemHovered();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (hovered) draw->AddRectFilled(square.Min, square.Max, c.hover_bg, 3.0f);
  paint(draw, square.Min, square.Max, icon, hovered ? c.text : c.text_weak, 14.0f);
  if (hovered) ImGui::SetItemTooltip("%s", tooltip.c_str());
  return clicked ? std::optional<CommandId>(command) : std::nullopt;
}

void WorkbenchUi::bottom_panel(const ImRect& rect) {
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect header(rect.Min, ImVec2(rect.Max.x, rect.Min.y + 31));
  draw->AddLine(ImVec2(header.Min.x, header.Max.y - 0.5f),
                ImVec2(header.Max.x, header.Max.y - 0.5f), c.separator);
  // The run and logcat views have not landed: the panel shows the terminal.
  const char* title = "Terminal";
  text_at(draw, header.Min.x + 10, header.GetCenter().y, kBodyText, c.text, title);

  float right = header.Max.x - 4;
  const bool maximized = workbench_->layout().panel_maximized;
  const std::optional<CommandId> hide =
      panel(right, Icon::Minimize,
            ws::with_chord_always("Hide", keymap(), CommandId::WorkbenchToggleTerminal),
            CommandId::WorkbenchHidePanel, header);
  const std::optional<CommandId> maximize =
      panel(right, maximized ? Icon::Restore : Icon::Maximize,
            ws::with_chord_always(maximized ? "Restore" : "Maximize", keymap(),
                                  CommandId::WorkbenchMaximizePanel),
            CommandId::WorkbenchMaximizePanel, header);
  if (hide) push(ws::act::Command{*hide});
  if (maximize) push(ws::act::Command{*maximize});

  text_at(draw, rect.Min.x + 12, header.Max.y + 12 + 9, kBodyText, c.text_weak,
          elide_end("No terminal is open.", kBodyText, std::max(0.0f, rect.GetWidth() - 24)));
}

void WorkbenchUi::splitter(Splitter kind, const ImRect& rect, float window_width, float side_right,
                           float between_bars) {
  const Roles c = roles();
  const bool vertical_line = kind != Splitter::Bottom;
  ImGui::SetCursorScreenPos(rect.Min);
  ImGui::PushID(static_cast<int>(kind));
  ImGui::InvisibleButton("splitter", rect.GetSize());
  ImGui::PopID();
  const bool hovered = ImGui::IsItemHovered();
  const bool active = ImGui::IsItemActive();
  if (hovered || active) {
    ImGui::SetMouseCursor(vertical_line ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
  }
  const core::config::LayoutState& layout =
      pending_layout_ ? *pending_layout_ : workbench_->layout();
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const float pointer = vertical_line ? mouse.x : mouse.y;
  if (ImGui::IsItemActivated()) {
    dragging_ = kind;
    drag_start_size_ = static_cast<float>(kind == Splitter::Side     ? layout.sidebar_width
                                          : kind == Splitter::Bottom ? layout.panel_height
                                                                     : layout.agents_width);
    drag_start_pointer_ = pointer;
  }
  const bool dragged = active && dragging_ == kind;
  if (dragged) {
    dragged_this_frame_ = true;
    if (ImGui::IsMousePosValid()) {
      const float delta = pointer - drag_start_pointer_;
      core::config::LayoutState changed = layout;
      const auto store = [](float value) {
        return static_cast<std::uint32_t>(std::max(0.0f, std::round(value)));
      };
      switch (kind) {
        case Splitter::Side:
          changed.sidebar_width =
              store(std::clamp(drag_start_size_ + delta, 160.0f,
                               std::max(160.0f, std::min(900.0f, window_width - 40 - 300))));
          break;
        case Splitter::Agents:
          changed.agents_width = store(
              std::clamp(drag_start_size_ - delta, 220.0f,
                         std::max(220.0f, std::min(700.0f, window_width - side_right - 300))));
          break;
        case Splitter::Bottom:
          changed.panel_height = store(
              std::clamp(drag_start_size_ - delta, 80.0f, std::max(80.0f, between_bars - 120)));
          break;
      }
      // Carried out with the frame's actions, after the drawing.
      pending_layout_ = std::move(changed);
    }
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImU32 color = dragged ? c.accent : c.separator;
  if (vertical_line) {
    const float x = std::floor(rect.GetCenter().x) + 0.5f;
    draw->AddLine(ImVec2(x, rect.Min.y), ImVec2(x, rect.Max.y), color);
  } else {
    const float y = std::floor(rect.GetCenter().y) + 0.5f;
    draw->AddLine(ImVec2(rect.Min.x, y), ImVec2(rect.Max.x, y), color);
  }
}

}  // namespace vem::ui::shell
