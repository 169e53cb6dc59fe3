#include "workbench/shell/shell_targets.h"

#include <variant>

#include "core/log/log.h"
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
  (void)workbench.execute(command, platform, now);
}

void WorkbenchTargets::open_command_palette_with(Workbench& workbench, const std::string& text) {
  workbench.open_command_palette_with(text);
}

namespace {

// A Save answer writes the documents the question was about, then goes on.
// Closing tabs saves only the documents whose every view closes.
class WindowSaving final : public forms::Saving {
 public:
  WindowSaving(Workbench& workbench, Instant now) : workbench_(workbench), now_(now) {}

  void save_then(session::Continuation next) override {
    std::optional<std::vector<documents::ViewId>> closing;
    if (const auto* close = std::get_if<session::next::CloseViews>(&next)) {
      closing = close->views;
    }
    workbench_.save_then(std::move(next), now_, std::move(closing));
  }

 private:
  Workbench& workbench_;
  Instant now_;
};

}  // namespace

void WorkbenchTargets::answer_dialog(Workbench& workbench, std::uint8_t answer, Instant now) {
  WindowSaving saving(workbench, now);
  forms::answer_dialog(workbench, static_cast<forms::Answer>(answer), &saving, now);
}

void WorkbenchTargets::answer_collision(Workbench& workbench, std::uint8_t answer,
                                        bool apply_to_others, Instant now) {
  workbench.answer_collision(answer, apply_to_others, now);
}

void WorkbenchTargets::accept_picker(Workbench& workbench, std::uint64_t row, Platform& platform,
                                     Instant now) {
  workbench.accept_picker(static_cast<std::size_t>(row), platform, now);
}

void WorkbenchTargets::form(Workbench& workbench, const forms::FormAction& action,
                            Platform& platform, Instant now) {
  // The file forms' work and the clone form's lists and run are the
  // window's own unless a test gave others.
  forms::FormServices services = form_services;
  if (!services.files) services.files = workbench.file_forms();
  if (!services.github) services.github = workbench.github_forms();
  if (!services.clone) services.clone = workbench.clone_forms();
  forms::apply_form_action(workbench, action, services, platform, now);
}

std::vector<std::pair<std::string, std::string>> WorkbenchTargets::task_profile_choices(
    const Workbench&) const {
  if (form_services.tasks == nullptr) return {};
  return form_services.tasks->profile_choices();
}

void WorkbenchTargets::paste_into_terminal(Workbench&, std::uint64_t, Platform&) {
  not_here("paste into terminal");
}

void WorkbenchTargets::reveal_entry(Workbench& workbench, const std::string& path,
                                    Platform& platform, Instant now) {
  workbench.reveal_entry(path, platform, now);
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

void WorkbenchTargets::disk_choice(Workbench& workbench, const std::string& path,
                                   edit::DiskChoice choice, Instant) {
  switch (choice) {
    case edit::DiskChoice::OverwriteDisk:
      (void)workbench.save(path, true);
      return;
    case edit::DiskChoice::SaveToRecreate:
      (void)workbench.save(path, false);
      return;
    case edit::DiskChoice::LoadDiskVersion:
      if (const documents::OpenDocument* document = workbench.documents().get(path)) {
        workbench.reload_from_disk_as(path, document->encoding);
      }
      return;
    case edit::DiskChoice::Compare:
      workbench.compare_with_disk(path);
      return;
  }
}

void WorkbenchTargets::submit_rename(Workbench& workbench, Instant) {
  // The request itself belongs to the language server client; the prompt
  // closes as it would once the request was sent.
  workbench.rename().reset();
  not_here("rename");
}

void WorkbenchTargets::fill_layers(const Workbench& workbench, OpenLayers& layers) const {
  const session::WindowPages& pages = workbench.pages();
  layers.about = pages.about;
  layers.updates = pages.updates;
  layers.settings = pages.settings.has_value();
  layers.picker = workbench.picker().has_value();
}

void WorkbenchTargets::close_pages(Workbench& workbench, bool about_and_updates, bool settings) {
  session::WindowPages& pages = workbench.pages();
  if (about_and_updates) pages.about = pages.updates = false;
  if (settings) pages.settings.reset();
}

}  // namespace vem::workbench::shell
