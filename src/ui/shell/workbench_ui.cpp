#include "ui/shell/workbench_ui.h"

#include <fmt/format.h>

#include "core/log/log.h"
#include "ui/shell/shell_widgets.h"
#include "ui/widgets/widgets.h"
#include "workbench/app/commands/keys/user_keymap.h"
#include "workbench/shell/apply_actions.h"
#include "workbench/shell/shell_texts.h"

namespace vem::ui::shell {
namespace {

namespace log = core::log;

// The checks of the parts that have not landed refuse nothing.
class NoChecks final : public workbench::CommandChecks {
 public:
  std::optional<std::string> task_refusal(const std::string&,
                                          workbench::TaskAction) const override {
    return std::nullopt;
  }
  std::optional<std::string> android_refusal(CommandId) const override { return std::nullopt; }
  std::optional<std::string> share_refusal(workbench::ShareKind) const override {
    return std::nullopt;
  }
  std::optional<std::string> git_refusal(CommandId) const override { return std::nullopt; }
  std::optional<std::string> explorer_refusal(CommandId) const override { return std::nullopt; }
};

std::string events_text(const ws::PassEvents& pass) {
  std::string text;
  for (const ws::PassEvent& event : pass.events) {
    if (!text.empty()) text += ", ";
    text += fmt::format("{}{}", static_cast<int>(event.kind), event.down ? "+" : "");
  }
  return text;
}

}  // namespace

ImGuiID terminal_input_id() {
  return ImHashStr("vem-terminal-input");
}

ImGuiID explorer_tree_id() {
  return explorer::tree_focus_id();
}

ImGuiID command_search_id() {
  return ImHashStr("##box", 0, ImHashStr("vem-command-search"));
}

WorkbenchUi::WorkbenchUi(std::unique_ptr<Workbench> workbench,
                         std::shared_ptr<ws::ShellTargets> targets,
                         std::shared_ptr<ws::ShellFacts> facts)
    : workbench_(std::move(workbench)),
      targets_(targets ? std::move(targets) : std::make_shared<ws::WorkbenchTargets>()),
      facts_(facts ? std::move(facts) : std::make_shared<ws::ShellFacts>()) {}

const workbench::Keymap& WorkbenchUi::keymap() {
  if (keymap_revision_ != workbench_->keymap_revision()) {
    keymap_revision_ = workbench_->keymap_revision();
    keymap_ = workbench::Keymap::with_user(workbench::UserKeymap(workbench_->user_keymap())).keymap;
  }
  return keymap_;
}

ws::OpenLayers WorkbenchUi::open_layers() const {
  ws::OpenLayers layers;
  if (const auto& question = workbench_->question()) {
    layers.dialog = true;
    if (const auto answer = question->first.enter_answer()) {
      layers.dialog_default = static_cast<std::uint8_t>(*answer);
    }
  }
  layers.form = workbench_->form().is_open();
  if (const auto& prompt = workbench_->file_ops().prompt) {
    layers.collision = true;
    layers.collision_apply_to_others = prompt->view_state == 1;
  }
  layers.replace_preview = workbench_->search().preview().has_value();
  targets_->fill_layers(*workbench_, layers);
  return layers;
}

workbench::CommandFacts WorkbenchUi::command_facts() const {
  // The window's own facts, and those of the parts the shell still stands in
  // for.
  workbench::CommandFacts facts = workbench_->command_facts();
  facts.debugging = facts_->debugging(*workbench_);
  facts.repository = facts_->git(*workbench_).status.has_value();
  return facts;
}

void WorkbenchUi::route(ws::PassEvents& pass, Platform& platform, bool focused,
                        bool close_requested, Instant now) {
  now_ = now;
  if (log::enabled(log::Level::Trace, "vem_ui::repaint")) {
    log::trace("vem_ui::repaint", "frame", {log::field("events", events_text(pass))});
  }
  // Gaining the focus: the disk may have changed meanwhile.
  if (focused && !focused_) {
    if (workbench_->workspace()) workbench_->refresh_git(now, std::chrono::milliseconds(100));
    workbench_->shared().reload_settings_from_disk();
    workbench_->check_all_documents();
  }
  focused_ = focused;
  workbench_->set_focused(focused);
  workbench_->run_platform_requests(platform);
  (void)workbench_->process(now);

  // The window manager's close: unsaved documents first, then running agents.
  if (close_requested && !closing_) {
    if (!workbench_->ask_about_dirty(workbench::session::next::QuitWindow{})) {
      workbench_->quit_unless_agents_run();
    }
  }

  const ws::OpenLayers layers = open_layers();
  ImGuiContext& g = *GImGui;
  if (!layers.any() && g.NavId != 0) restore_focus_ = g.NavId;

  if (shift_tap_.feed(pass) && !layers.any()) {
    push(ws::act::Command{CommandId::WorkbenchRunAnything});
  }

  const auto focused_on = [&](ImGuiID id) { return g.NavId == id || g.ActiveId == id; };
  const workbench::ShortcutContext context{focused_on(terminal_input_id()),
                                           focused_on(explorer_tree_id()),
                                           facts_->debugging(*workbench_)};
  ws::Routing routing = ws::route_keys(pass, layers, keymap(), context);
  for (ws::Action& action : routing.actions)
    push(std::move(action));
  routing.actions.clear();
  // The command search box reads what the shortcuts left.
  if (!layers.any() && focused_on(command_search_id())) {
    if (std::optional<ws::Action> search = ws::take_search_box_input(pass)) push(*search);
  }
  targets_->close_pages(*workbench_, routing.close_pages, routing.close_settings);
  code_editors_.take_composition(pass);
  routing_ = std::move(routing);
}

void WorkbenchUi::draw(Instant now) {
  now_ = now;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground |
      ImGuiWindowFlags_NoScrollWithMouse;
  ImGui::Begin("##vemi-shell", nullptr, kFlags);
  ImGui::PopStyleVar(2);
  frame_regions();
  ImGui::End();
  toasts();
  modal_layers();
}

std::optional<Delay> WorkbenchUi::ui(Platform& platform, Instant now) {
  editor::EditorView::before_pass(*workbench_);
  code_editors_.before_pass(*workbench_, now);
  explorer_view_.before_pass(*workbench_);
  draw(now);
  if (pending_layout_) workbench_->set_layout(*std::exchange(pending_layout_, std::nullopt), now);
  if (pending_run_pick_) {
    facts_->select_run_config(*workbench_, *std::exchange(pending_run_pick_, std::nullopt), now);
  }
  if (pending_page_close_) {
    const auto [pages, settings] = *std::exchange(pending_page_close_, std::nullopt);
    targets_->close_pages(*workbench_, pages, settings);
  }
  if (routing_) {
    ws::apply_routing_closes(*routing_, *workbench_, *targets_);
    routing_.reset();
  }
  const bool typed = code_editors_.after_pass(*workbench_, platform, actions_);
  explorer_view_.after_pass(*workbench_, now);
  ws::apply_actions(actions_, *workbench_, *targets_, platform, now);
  // Cut Files, Copy Files and the path commands leave text for the system
  // clipboard.
  if (const std::optional<std::string> text = workbench_->take_clipboard_out()) {
    ImGui::SetClipboardText(text->c_str());
  }
  const bool editor_more = editor_view_.after_pass(*workbench_) || typed;
  workbench_->run_platform_requests(platform);
  std::optional<Delay> next = workbench_->process(now);
  if (editor_more) next = Delay::zero();
  if (const std::optional<double> later = editor_view_.repaint_after()) {
    const auto wait = std::chrono::duration_cast<Delay>(std::chrono::duration<double>(*later));
    if (!next || wait < *next) next = wait;
  }
  // A view that asked to be drawn again soon (a form's first frames, a
  // running clone's progress).
  if (const std::optional<float> soon = widgets::take_repaint_request()) {
    const auto wanted = std::chrono::duration_cast<Delay>(std::chrono::duration<float>(*soon));
    if (!next || wanted < *next) next = wanted;
  }

  std::optional<std::string> project;
  if (const auto& record = workbench_->open_project_record()) project = record->name;
  title_ = ws::window_title(project);
  if (workbench_->close_confirmed()) {
    workbench_->clear_close_confirmed();
    closing_ = true;
  }
  return next;
}

ws::CanRun WorkbenchUi::can_run() const {
  return [facts = command_facts()](CommandId command) {
    static const NoChecks checks;
    return !workbench::command_state(command, facts, checks).has_value();
  };
}

bool WorkbenchUi::command_item(CommandId command, const char* label, bool enabled) {
  const ws::MenuRow row = ws::command_row(command, label, enabled, keymap(), can_run());
  if (!menu_item(row.label.c_str(), row.shortcut, row.enabled)) return false;
  push(ws::act::Command{command});
  return true;
}

}  // namespace vem::ui::shell
