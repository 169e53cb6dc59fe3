// The toolbar: the main menu, the project switcher and its menu, the branch
// and refresh buttons, and the right-hand controls with the run menu.

#include <algorithm>

#include <fmt/format.h>

#include "core/workspace/canonical_path.h"
#include "ui/shell/shell_colors.h"
#include "ui/shell/shell_widgets.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/shell/shell_texts.h"

namespace vem::ui::shell {
namespace {

constexpr float kButtonHeight = 29;

void separator_item(float left, float top, float bottom) {
  const float x = left + 4.5f;
  const float mid = (top + bottom) / 2;
  ImGui::GetWindowDrawList()->AddLine(ImVec2(x, mid - 9), ImVec2(x, mid + 9), roles().separator);
}

}  // namespace

void WorkbenchUi::toolbar(const ImRect& rect) {
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddLine(ImVec2(rect.Min.x, rect.Max.y - 0.5f), ImVec2(rect.Max.x, rect.Max.y - 0.5f),
                c.separator);
  const float top = rect.GetCenter().y - kButtonHeight / 2;
  float x = rect.Min.x + 6;

  const Response menu_button = flat_button("main-menu", ImVec2(x, top),
                                           FlatContent{{}, Icon::Menu, c.text, false, false, 16.0f},
                                           true, kButtonHeight, "Main menu");
  if (menu_button.clicked) ImGui::OpenPopup("##main-menu");
  ImGui::SetNextWindowPos(ImVec2(menu_button.rect.Min.x, menu_button.rect.Max.y));
  ImGui::SetNextWindowSize(ImVec2(260, 0));
  if (ImGui::BeginPopup("##main-menu")) {
    menu(ws::main_menu_rows(menu_facts(), keymap(), can_run()));
    ImGui::EndPopup();
  }
  x = menu_button.rect.Max.x + 2;

  std::optional<std::string> name;
  if (const auto& record = workbench_->open_project_record()) name = record->name;
  const std::string tooltip = workbench_->workspace()
                                  ? core::workspace::path_text(workbench_->workspace()->root())
                                  : std::string("Open a project");
  const Response project =
      flat_button("project-switcher", ImVec2(x, top),
                  FlatContent{name.value_or("Open Project"), {}, 0, true, true}, true,
                  kButtonHeight, tooltip.c_str());
  if (project.clicked) ImGui::OpenPopup("##project-menu");
  ImGui::SetNextWindowPos(ImVec2(project.rect.Min.x, project.rect.Max.y));
  ImGui::SetNextWindowSize(ImVec2(320, 0));
  if (ImGui::BeginPopup("##project-menu")) {
    menu(ws::project_menu_rows(menu_facts(), keymap(), can_run()));
    ImGui::EndPopup();
  }
  x = project.rect.Max.x + 2;

  const ws::GitFacts git = facts_->git(*workbench_);
  if (git.status) {
    const std::string label = ws::branch_label(*git.status);
    const std::string tip = ws::branch_tooltip(*git.status, git.operation,
                                               ws::chord_text(keymap(), CommandId::GitBranches));
    const Response branch =
        flat_button("git-branch", ImVec2(x, top), FlatContent{label, Icon::Branch, c.text}, true,
                    kButtonHeight, tip.c_str());
    branch_anchor_ = branch.rect;
    if (branch.clicked) push(ws::act::Command{CommandId::GitBranches});
    x = branch.rect.Max.x + 2;
    const Response refresh =
        flat_button("git-refresh", ImVec2(x, top), FlatContent{{}, Icon::Refresh, c.text},
                    !git.refresh_running, kButtonHeight, "Refresh Git status");
    if (refresh.clicked) push(ws::act::Command{CommandId::GitRefresh});
    x = refresh.rect.Max.x + 2;
  }
  right_controls(x, rect.Max.x - 6, rect.Min.y, rect.Max.y);
}

void WorkbenchUi::menu(const std::vector<ws::MenuRow>& rows) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  int index = 0;
  for (const ws::MenuRow& row : rows) {
    switch (row.kind) {
      case ws::MenuRow::Kind::Separator:
        separator_row();
        break;
      case ws::MenuRow::Kind::Heading:
        heading_row(row.label);
        break;
      case ws::MenuRow::Kind::Item:
        ImGui::PushID(index);
        if (menu_item(row.label.c_str(), row.shortcut, row.enabled) && row.action) {
          push(*row.action);
        }
        ImGui::PopID();
        break;
    }
    ++index;
  }
  ImGui::PopStyleVar();
}

ws::MenuFacts WorkbenchUi::menu_facts() const {
  ws::MenuFacts facts;
  facts.project_open = workbench_->workspace() != nullptr;
  // The open documents are the open-document layer's; none are known here yet.
  facts.open_documents = 0;
  facts.minimap = workbench_->settings().editor_minimap;
  facts.window = workbench_->window_id();
  if (workbench_->workspace()) {
    facts.project_root = core::workspace::path_text(workbench_->workspace()->root());
  }
  facts.windows = workbench_->shared().windows();
  facts.recent = workbench_->shared().recent_projects();
  return facts;
}

void WorkbenchUi::right_controls(float left, float right, float top, float bottom) {
  const Roles c = roles();
  const float button_top = (top + bottom) / 2 - kButtonHeight / 2;
  const workbench::Keymap& map = keymap();
  const bool project_open = workbench_->workspace() != nullptr;
  float x = right;  // the running right edge; items go leftwards, 2 apart
  const auto place = [&](const char* id, const FlatContent& content, bool enabled,
                         const std::string& tooltip) {
    const float width = flat_width(content);
    const Response response = flat_button(id, ImVec2(x - width, button_top), content, enabled,
                                          kButtonHeight, tooltip.c_str());
    x -= width + 2;
    return response.clicked;
  };
  const auto separator = [&] {
    separator_item(x - 9, top, bottom);
    x -= 9 + 2;
  };

  if (place("tb-settings", FlatContent{{}, Icon::Settings, c.text, false, false, 15.0f}, true,
            ws::with_chord_always("Settings", map, CommandId::WorkbenchSettings))) {
    push(ws::act::Command{CommandId::WorkbenchSettings});
  }
  separator();

  std::size_t waiting = 0;
  for (const workbench::app::AgentSummary& agent : workbench_->shared().agents()) {
    if (agent.window == workbench_->window_id() &&
        (agent.phase == workbench::app::AgentPhase::Permission ||
         agent.phase == workbench::app::AgentPhase::Input)) {
      ++waiting;
    }
  }
  const ImU32 agents_color = waiting > 0                           ? c.warning
                             : workbench_->layout().agents_visible ? c.text_strong
                                                                   : c.text;
  if (place("tb-agents",
            FlatContent{waiting > 0 ? std::to_string(waiting) : std::string(), Icon::List,
                        agents_color},
            true,
            ws::with_chord_always("Agents: what every Claude Code session is doing", map,
                                  CommandId::WorkbenchToggleAgents))) {
    push(ws::act::Command{CommandId::WorkbenchToggleAgents});
  }

  if (project_open) {
    const ws::TaskCounts tasks = facts_->tasks(*workbench_);
    std::optional<std::uint32_t> badge;
    ImU32 color = c.text;
    bool medium = false;
    if (tasks.waiting > 0) {
      badge = tasks.waiting, color = c.warning, medium = true;
    } else if (tasks.review > 0) {
      badge = tasks.review, color = c.agent_orange, medium = true;
    } else if (tasks.active > 0) {
      badge = tasks.active, color = c.agent_orange;
    }
    std::vector<std::string> parts;
    if (tasks.active > 0) parts.push_back(fmt::format("{} at work", tasks.active));
    if (tasks.waiting > 0) parts.push_back(fmt::format("{} waiting for you", tasks.waiting));
    if (tasks.review > 0) parts.push_back(fmt::format("{} to review", tasks.review));
    const std::string detail =
        parts.empty() ? std::string() : fmt::format(": {}", fmt::join(parts, ", "));
    const std::string tip = fmt::format(
        "Agent Tasks{}\nClaude Code at work on tasks, each in a branch and worktree of its own. "
        "Agents: Create Task\u2026 makes one.",
        detail);
    if (place("tb-tasks",
              FlatContent{badge ? fmt::format("Tasks {}", *badge) : std::string("Tasks"),
                          Icon::Checklist, color, false, medium},
              true, tip)) {
      push(ws::act::Command{CommandId::AgentsShowTasks});
    }
  }

  if (place("tb-claude", FlatContent{"Claude", Icon::Spark, c.agent_orange}, true,
            ws::with_chord_always("New Claude Code session", map, CommandId::ClaudeNew))) {
    push(ws::act::Command{CommandId::ClaudeNew});
  }
  separator();

  if (project_open) {
    const ws::RunFacts run = facts_->run_controls(*workbench_);
    const bool selected = run.selected.has_value();
    const bool runnable = selected && !run.problem;
    if (place("tb-stop", FlatContent{{}, Icon::Stop, run.active > 0 ? c.error : c.text_faint},
              run.active > 0, ws::with_chord_always("Stop", map, CommandId::RunStop))) {
      push(ws::act::Command{CommandId::RunStop});
    }
    if (place("tb-rerun", FlatContent{{}, Icon::Refresh, c.success}, runnable,
              ws::with_chord_always(run.active > 0 ? "Stop and Rerun" : "Rerun", map,
                                    CommandId::RunRestart))) {
      push(ws::act::Command{CommandId::RunRestart});
    }
    const bool debugging = facts_->debugging(*workbench_);
    const std::string debug_tip =
        selected ? fmt::format("Debug \u201c{}\u201d with {} ({})", run.name, run.debug_adapter,
                               ws::chord_text(map, CommandId::RunDebug))
                 : ws::with_chord_always("Debug", map, CommandId::RunDebug);
    if (place("tb-debug",
              FlatContent{{},
                          Icon::Debug,
                          debugging  ? c.warning
                          : runnable ? c.success
                                     : c.text_faint},
              runnable, debug_tip)) {
      push(ws::act::Command{CommandId::RunDebug});
    }
    const bool can_run = !run.problem;
    const std::string run_tip =
        !selected     ? std::string("Choose a configuration to run")
        : run.problem ? fmt::format("\u201c{}\u201d cannot run: {}", run.name, *run.problem)
                      : fmt::format("Run \u201c{}\u201d ({})", run.name,
                                    ws::chord_text(map, CommandId::RunStart));
    if (place("tb-run", FlatContent{{}, Icon::Play, can_run ? c.success : c.text_faint}, can_run,
              run_tip)) {
      push(ws::act::Command{CommandId::RunStart});
    }
    std::string label = selected           ? ws::elide_middle(run.name, 32)
                        : !run.all.empty() ? std::string("Run Configuration")
                                           : std::string("Add Configuration\u2026");
    if (run.active >= 2) label = fmt::format("{} ({})", label, run.active);
    const std::string selector_tip =
        selected
            ? fmt::format("{}, {}\nSelect run configuration ({})", run.kind_label, run.scope_label,
                          ws::chord_text(map, CommandId::RunSelectConfiguration))
            : std::string("Run configurations");
    FlatContent selector{label, std::nullopt, c.success, true, false, 11.0f};
    if (run.active > 0) selector.icon = Icon::Play;
    const float width = flat_width(selector);
    const Response chosen = flat_button("tb-run-config", ImVec2(x - width, button_top), selector,
                                        true, kButtonHeight, selector_tip.c_str());
    x -= width + 2;
    if (chosen.clicked) ImGui::OpenPopup("##run-menu");
    ImGui::SetNextWindowPos(ImVec2(chosen.rect.Min.x, chosen.rect.Max.y));
    ImGui::SetNextWindowSize(ImVec2(300, 0));
    if (ImGui::BeginPopup("##run-menu")) {
      run_menu();
      ImGui::EndPopup();
    }
    separator();
  }

  if (place("tb-pulls", FlatContent{{}, Icon::PullRequest, c.text}, project_open,
            "Pull requests")) {
    push(ws::act::ShowTool{workbench::Tool::GitHub});
  }
  separator();

  const float available = x - left;
  const std::string palette_chord = ws::chord_text(map, CommandId::WorkbenchCommandPalette);
  const std::string search_tip = palette_chord.empty()
                                     ? std::string("Search commands")
                                     : fmt::format("Search commands ({})", palette_chord);
  if (available < 34) return;
  if (available < 150) {
    if (place("tb-search", FlatContent{{}, Icon::Search, c.text}, true, search_tip)) {
      push(ws::act::Command{CommandId::WorkbenchCommandPalette});
    }
    return;
  }
  const float box_width = std::min(available - 8, 240.0f);
  const ImRect box(x - box_width, (top + bottom) / 2 - 12.5f, x, (top + bottom) / 2 + 12.5f);
  ImGui::SetCursorScreenPos(box.Min);
  // A fixed id: the keyboard routing gives this box the pass's typing.
  ImGui::PushOverrideID(ImHashStr("vem-command-search"));
  const bool clicked = ImGui::InvisibleButton("##box", box.GetSize());
  ImGui::PopID();
  const bool hovered = ImGui::IsItemHovered();
  const bool has_focus = GImGui->NavId == command_search_id() && ImGui::IsWindowFocused();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(box.Min, box.Max, hovered ? c.hover_bg : c.text_input_bg, 4.0f);
  draw->AddRect(box.Min, box.Max, has_focus ? c.accent : c.border, 4.0f);
  // The magnifier, 13 points, centred 14 points from the box's left edge.
  const ImVec2 glass(box.Min.x + 14, box.GetCenter().y);
  paint(draw, ImVec2(glass.x - 6.5f, glass.y - 6.5f), ImVec2(glass.x + 6.5f, glass.y + 6.5f),
        Icon::Search, c.text_weak, 13.0f);
  float chord_width = 0;
  if (!palette_chord.empty() && available > 150) {
    chord_width = text_width(palette_chord, kSmallText) + 10;
    text_right(draw, box.Max.x - 8, box.GetCenter().y, kSmallText, c.text_faint, palette_chord);
  }
  text_at(draw, box.Min.x + 26, box.GetCenter().y, kBodyText, c.text_weak,
          elide_end("Search commands", kBodyText, std::max(10.0f, box_width - 36 - chord_width)));
  if (hovered) ImGui::SetTooltip("%s", search_tip.c_str());
  if (clicked) push(ws::act::Command{CommandId::WorkbenchCommandPalette});
}

void WorkbenchUi::run_menu() {
  const ws::RunFacts run = facts_->run_controls(*workbench_);
  const Roles c = roles();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  std::optional<std::string> picked;
  if (run.all.empty()) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, 20));
    text_at(ImGui::GetWindowDrawList(), pos.x + 12, pos.y + 10, kSmallText, c.text_faint,
            "No run configurations yet");
  }
  const bool recent_shown =
      run.recent.size() >= 2 || (run.recent.size() == 1 && run.all.size() >= 4);
  int index = 0;
  if (recent_shown) {
    heading_row("Recent");
    for (const ws::RunRow& row : run.recent) {
      ImGui::PushID(index++);
      if (menu_item(fmt::format("   {}", row.name).c_str(), row.detail, true)) picked = row.id;
      ImGui::PopID();
    }
    separator_row();
    heading_row("All");
  }
  for (const ws::RunRow& row : run.all) {
    const bool checked = run.selected == row.id;
    ImGui::PushID(index++);
    if (menu_item(fmt::format("{} {}", checked ? "\u2713" : "  ", row.name).c_str(), row.detail,
                  true)) {
      picked = row.id;
    }
    ImGui::PopID();
  }
  separator_row();
  command_item(CommandId::RunEditConfigurations, "Edit Configurations\u2026", true);
  command_item(CommandId::RunSelectConfiguration, "Run a Task or Configuration\u2026", true);
  command_item(CommandId::BuildProject, "Build Project", true);
  command_item(CommandId::RunRefreshTasks, "Refresh Project Tasks", true);
  ImGui::PopStyleVar();
  // Selected after the drawing, like every other choice of the frame.
  if (picked) pending_run_pick_ = std::move(picked);
}

}  // namespace vem::ui::shell
