// The status bar: the terminal count at the right, the project's name and
// the git branch at the left. The document, problem and language server
// segments follow the open-document layer and the language client.

#include <algorithm>

#include <fmt/format.h>

#include "ui/shell/shell_colors.h"
#include "ui/shell/shell_widgets.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/shell/shell_texts.h"

namespace vem::ui::shell {
namespace {

constexpr const char* kTerminalIcon = ">_";

// An interactive segment over [x0 - 6, x1 + 6]: hover fill, tooltip, click.
bool segment(const char* id, float x0, float x1, const ImRect& bar, const char* tooltip) {
  const ImRect area(x0 - 6, bar.Min.y + 1, x1 + 6, bar.Max.y);
  ImGui::SetCursorScreenPos(area.Min);
  const bool clicked = ImGui::InvisibleButton(id, area.GetSize());
  const bool hovered = ImGui::IsItemHovered();
  if (hovered) {
    ImGui::GetWindowDrawList()->AddRectFilled(area.Min, area.Max, roles().hover_bg);
    if (tooltip && *tooltip) ImGui::SetItemTooltip("%s", tooltip);
  }
  return clicked;
}

}  // namespace

void WorkbenchUi::status_bar(const ImRect& rect) {
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddLine(ImVec2(rect.Min.x, rect.Min.y + 0.5f), ImVec2(rect.Max.x, rect.Min.y + 0.5f),
                c.separator);
  const float mid = rect.GetCenter().y;
  float right = rect.Max.x - 12;

  // The hover fill goes under the content: the widget comes first.
  const std::string count = std::to_string(facts_->running_terminals(*workbench_));
  const float icon_width = text_width(kTerminalIcon, kSmallText);
  const float terminal_width = text_width(count, kSmallText) + icon_width + 5;
  const std::string terminal_tip =
      ws::with_chord_always("Toggle terminal", keymap(), CommandId::WorkbenchToggleTerminal);
  if (segment("sb-terminal", right - terminal_width, right, rect, terminal_tip.c_str())) {
    push(ws::act::Command{CommandId::WorkbenchToggleTerminal});
  }
  text_at(draw, right - terminal_width, mid, kSmallText, c.text_weak, kTerminalIcon);
  text_right(draw, right, mid, kSmallText, c.text_weak, count);
  right -= terminal_width + 16;

  // Left-hand segments.
  const ws::GitFacts git = facts_->git(*workbench_);
  const bool project_open = workbench_->workspace() != nullptr;
  std::string git_text;
  bool git_missing = false;
  if (git.status) {
    git_text = ws::status_git_text(*git.status);
  } else if (project_open && git.available == false) {
    git_text = "git missing";
    git_missing = true;
  }
  const float reserve = git_text.empty() ? 0 : text_width(git_text, kSmallText) + 12 + 5 + 16;
  std::string name = "No project";
  if (const auto& record = workbench_->open_project_record()) {
    name = record->name;
  } else if (const auto& workspace = workbench_->workspace()) {
    name = workspace->name();
  }
  const float available = std::max(0.0f, right - rect.Min.x - 24 - reserve);
  const std::string shown = elide_end(name, kSmallText, available);
  text_at(draw, rect.Min.x + 12, mid, kSmallText, c.text_weak, shown);
  const float x = rect.Min.x + 12 + text_width(shown, kSmallText) + 16;
  if (git_text.empty()) return;
  const ImU32 color = git_missing ? c.warning : c.text_weak;
  if (!git_missing) {
    const std::string tip =
        git.refresh_ms ? fmt::format("Git status refreshed in {} ms", *git.refresh_ms) : "";
    if (segment("sb-git", x, x + 17 + text_width(git_text, kSmallText), rect, tip.c_str())) {
      push(ws::act::ShowTool{workbench::Tool::Git});
    }
  }
  text_at(draw, x, mid, kSmallText, color, git_missing ? "!" : "Br");
  text_at(draw, x + 17, mid, kSmallText, color, git_text);
}

}  // namespace vem::ui::shell
