#include "workbench/shell/apply_actions.h"

#include <utility>

#include "workbench/shell/apply_editor_request.h"

namespace vem::workbench::shell {
namespace {

struct Applier {
  Workbench& workbench;
  ShellTargets& targets;
  Platform& platform;
  Instant now;

  void operator()(const act::Command& a) { targets.execute(workbench, a.command, platform, now); }
  void operator()(const act::Collision& a) {
    targets.answer_collision(workbench, a.answer, a.apply_to_others, now);
  }
  void operator()(const act::CollisionCheck& a) { workbench.set_collision_check(a.on); }
  void operator()(const act::PickerAccept& a) {
    targets.accept_picker(workbench, a.row, platform, now);
  }
  void operator()(const act::CommandPalette& a) {
    targets.open_command_palette_with(workbench, a.text);
  }
  void operator()(const act::ToggleTool& a) {
    core::config::LayoutState layout = workbench.layout();
    toggle_tool(layout, a.tool);
    const bool shown = layout.sidebar_visible;
    workbench.set_layout(std::move(layout), now);
    if (a.tool == Tool::Android && shown) targets.android_detect(workbench);
  }
  void operator()(const act::ShowTool& a) {
    core::config::LayoutState layout = workbench.layout();
    show_tool(layout, a.tool);
    workbench.set_layout(std::move(layout), now);
  }
  void operator()(const act::OpenUrl& a) { workbench.open_external_url(a.url, platform, now); }
  void operator()(const act::OpenProject& a) { workbench.open_project(a.path, now); }
  void operator()(const act::FocusWindow& a) {
    workbench.shared().request(app::request::Focus{a.window});
  }
  void operator()(const act::OpenInNewWindow& a) { workbench.open_in_new_window(a.path, now); }
  void operator()(const act::RemoveRecent& a) {
    workbench.shared().change_state(
        [&](core::config::AppState& state) { state.remove_recent(a.path); });
  }
  void operator()(const act::Form& a) { targets.form(workbench, a.action, platform, now); }
  void operator()(const act::DismissToast& a) { workbench.notifications().dismiss(a.id); }
  void operator()(const act::AnswerDialog& a) { targets.answer_dialog(workbench, a.answer, now); }
  void operator()(const act::PasteIntoTerminal& a) {
    targets.paste_into_terminal(workbench, a.tab, platform);
  }
  void operator()(const act::Reveal& a) { targets.reveal_entry(workbench, a.path, platform, now); }
  void operator()(const act::EnvEditor& a) { targets.env_editor(workbench, a.request, platform); }
  void operator()(const act::Editor& a) {
    apply_editor_request(a.request, workbench, targets, now);
  }
  void operator()(const act::Picker& a) { workbench.apply_picker(a.action, now); }
  void operator()(const act::Search& a) {
    search::apply_search_action(workbench.search(), a.action, now);
  }
};

}  // namespace

void apply_action(const Action& action, Workbench& workbench, ShellTargets& targets,
                  Platform& platform, Instant now) {
  std::visit(Applier{workbench, targets, platform, now}, action);
}

void apply_actions(std::vector<Action>& actions, Workbench& workbench, ShellTargets& targets,
                   Platform& platform, Instant now) {
  const std::vector<Action> taken = std::exchange(actions, {});
  for (const Action& action : taken)
    apply_action(action, workbench, targets, platform, now);
}

void apply_routing_closes(const Routing& routing, Workbench& workbench, ShellTargets& targets) {
  if (routing.close_run_editor) targets.close_run_editor(workbench);
  if (routing.close_env_editor) targets.close_env_editor(workbench);
}

}  // namespace vem::workbench::shell
