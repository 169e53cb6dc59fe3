#include "workbench/shell/shell_targets.h"

#include <variant>

#include "core/log/log.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/command_targets.h"
#include "workbench/forms/answer_dialog.h"
#include "workbench/forms/apply_form_action.h"
#include "workbench/forms/open_clone_form.h"

namespace vem::workbench::shell {
namespace {

namespace log = core::log;
constexpr std::string_view kTarget = "vem_workbench::shell";

void not_here(std::string_view what) {
  log::debug(kTarget, "shell action has no handler yet", {log::field("action", what)});
}

}  // namespace

void WorkbenchTargets::execute(Workbench& workbench, CommandId command, Platform& platform,
                               Instant now) {
  const CommandInfo& row = info(command);
  workbench.note_executed(std::string(row.id));
  core::config::LayoutState layout = workbench.layout();
  if (apply_layout_command(command, layout)) {
    workbench.set_layout(std::move(layout), now);
    return;
  }
  switch (command) {
    case CommandId::WorkbenchOpenProject:
      platform.pick_folder(session::PathReply(workbench.inbox(), [](auto path) {
        return session::Message::folder_picked(std::move(path));
      }));
      return;
    case CommandId::WorkbenchCloseProject:
      if (!workbench.workspace()) return;
      if (!workbench.ask_about_dirty(session::next::CloseProject{})) {
        workbench.continue_with(session::next::CloseProject{}, now);
      }
      return;
    case CommandId::WorkbenchCloneRepository:
      forms::open_clone_form(workbench, core::config::Environment::of_process());
      return;
    case CommandId::WorkbenchQuit:
      workbench.shared().request(app::request::Quit{});
      return;
    case CommandId::WorkbenchAbout:
      pages.about = true;
      return;
    case CommandId::WorkbenchCheckForUpdates:
      pages.updates = true;
      return;
    case CommandId::WorkbenchSettings:
    case CommandId::WorkbenchKeyboardShortcuts:
      pages.settings = true;
      return;
    default:
      not_here(row.id);
  }
}

void WorkbenchTargets::open_command_palette_with(Workbench&, const std::string&) {
  not_here("command palette");
}

void WorkbenchTargets::answer_dialog(Workbench& workbench, std::uint8_t answer, Instant now) {
  // Saving before a continuation belongs to the documents' saving, which
  // does not take part here yet: a Save answer is dropped and logged.
  forms::answer_dialog(workbench, static_cast<forms::Answer>(answer), nullptr, now);
}

void WorkbenchTargets::answer_collision(Workbench&, std::uint8_t, bool, Instant) {
  not_here("collision");
}

void WorkbenchTargets::accept_picker(Workbench&, std::uint64_t, Platform&, Instant) {
  not_here("picker");
}

void WorkbenchTargets::form(Workbench& workbench, const forms::FormAction& action,
                            Platform& platform, Instant now) {
  forms::apply_form_action(workbench, action, form_services, platform, now);
}

std::vector<std::pair<std::string, std::string>> WorkbenchTargets::task_profile_choices(
    const Workbench&) const {
  if (form_services.tasks == nullptr) return {};
  return form_services.tasks->profile_choices();
}

void WorkbenchTargets::paste_into_terminal(Workbench&, std::uint64_t, Platform&) {
  not_here("paste into terminal");
}

void WorkbenchTargets::reveal_entry(Workbench&, const std::string&, Platform&, Instant) {
  not_here("reveal");
}

void WorkbenchTargets::env_editor(Workbench&, const EnvEditorRequest&, Platform&) {
  not_here("environment editor");
}

void WorkbenchTargets::android_detect(Workbench&) {
  not_here("android detection");
}

void WorkbenchTargets::close_run_editor(Workbench&) {
  not_here("close run editor");
}

void WorkbenchTargets::close_env_editor(Workbench&) {
  not_here("close environment editor");
}

}  // namespace vem::workbench::shell

namespace vem::workbench::shell {

void WorkbenchTargets::fill_layers(const Workbench&, OpenLayers& layers) const {
  layers.about = pages.about;
  layers.updates = pages.updates;
  layers.settings = pages.settings;
}

void WorkbenchTargets::close_pages(bool about_and_updates, bool settings) {
  if (about_and_updates) pages.about = pages.updates = false;
  if (settings) pages.settings = false;
}

}  // namespace vem::workbench::shell
