#pragma once

// The operations the shell's actions end in: running a command of the
// command table (always Workbench::execute), and those that belong to
// subsystems which have not landed in the Workbench yet: the command
// palette, the dialog catalogue's answers, the file operation collision
// prompt, the picker, forms, terminals, the explorer's reveal, the
// environment profile editor and the Android detection. Each subsystem
// implements its part when it lands; WorkbenchTargets does what the session
// core can do today.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "workbench/app/commands/command_id.h"
#include "workbench/forms/form_action.h"
#include "workbench/forms/form_seams.h"
#include "workbench/session/platform.h"
#include "workbench/session/workbench.h"
#include "workbench/shell/action.h"
#include "workbench/shell/open_layers.h"

namespace vem::workbench::shell {

using session::Instant;
using session::Platform;
using session::Workbench;

class ShellTargets {
 public:
  virtual ~ShellTargets() = default;

  // Runs a command of the command table (Workbench::execute).
  virtual void execute(Workbench& workbench, CommandId command, Platform& platform,
                       Instant now) = 0;
  virtual void open_command_palette_with(Workbench& workbench, const std::string& text) = 0;
  virtual void answer_dialog(Workbench& workbench, std::uint8_t answer, Instant now) = 0;
  virtual void answer_collision(Workbench& workbench, std::uint8_t answer, bool apply_to_others,
                                Instant now) = 0;
  virtual void accept_picker(Workbench& workbench, std::uint64_t row, Platform& platform,
                             Instant now) = 0;
  virtual void form(Workbench& workbench, const forms::FormAction& action, Platform& platform,
                    Instant now) = 0;
  // The environment profiles the new agent task form offers, as (key, label)
  // pairs in display order.
  virtual std::vector<std::pair<std::string, std::string>> task_profile_choices(
      const Workbench& workbench) const = 0;
  virtual void paste_into_terminal(Workbench& workbench, std::uint64_t tab, Platform& platform) = 0;
  virtual void reveal_entry(Workbench& workbench, const std::string& path, Platform& platform,
                            Instant now) = 0;
  virtual void env_editor(Workbench& workbench, const EnvEditorRequest& request,
                          Platform& platform) = 0;
  // The Android tool was just shown: start looking for adb when the window
  // has no Android state yet.
  virtual void android_detect(Workbench& workbench) = 0;
  // Escape in the run configuration or environment profile editor; each asks
  // first when its edits are unsaved.
  virtual void close_run_editor(Workbench& workbench) = 0;
  virtual void close_env_editor(Workbench& workbench) = 0;

  // The disk-change banner's buttons: saving (forced over the disk's
  // version, or the ordinary save), reloading with the document's encoding,
  // and comparing with the disk.
  virtual void disk_choice(Workbench& workbench, const std::string& path, edit::DiskChoice choice,
                           Instant now) = 0;
  // The rename prompt's Enter: the prompt's name goes to the language
  // server client, which closes the prompt.
  virtual void submit_rename(Workbench& workbench, Instant now) = 0;

  // The open flags of the layers the Workbench does not hold yet (the other
  // subsystems' views); the pages that cover the window are its own.
  virtual void fill_layers(const Workbench& workbench, OpenLayers& layers) const = 0;
  // Escape, or a page's Close button, closed the About and updates pages, or
  // the settings page.
  virtual void close_pages(Workbench& workbench, bool about_and_updates, bool settings) = 0;
};

// What the session core carries out today: commands go to
// Workbench::execute, the find bar's and the go-to-line prompt's commands, the
// open question's answers (3 cancels; any other
// answer continues) and the open form's actions through the forms controller. Everything else is
// left for its subsystem and logged.
class WorkbenchTargets : public ShellTargets {
 public:
  void execute(Workbench& workbench, CommandId command, Platform& platform, Instant now) override;
  void open_command_palette_with(Workbench& workbench, const std::string& text) override;
  void answer_dialog(Workbench& workbench, std::uint8_t answer, Instant now) override;
  void answer_collision(Workbench& workbench, std::uint8_t answer, bool apply_to_others,
                        Instant now) override;
  void accept_picker(Workbench& workbench, std::uint64_t row, Platform& platform,
                     Instant now) override;
  void form(Workbench& workbench, const forms::FormAction& action, Platform& platform,
            Instant now) override;
  std::vector<std::pair<std::string, std::string>> task_profile_choices(
      const Workbench& workbench) const override;
  void paste_into_terminal(Workbench& workbench, std::uint64_t tab, Platform& platform) override;
  void reveal_entry(Workbench& workbench, const std::string& path, Platform& platform,
                    Instant now) override;
  void env_editor(Workbench& workbench, const EnvEditorRequest& request,
                  Platform& platform) override;
  void android_detect(Workbench& workbench) override;
  void close_run_editor(Workbench& workbench) override;
  void close_env_editor(Workbench& workbench) override;
  void disk_choice(Workbench& workbench, const std::string& path, edit::DiskChoice choice,
                   Instant now) override;
  void submit_rename(Workbench& workbench, Instant now) override;
  void fill_layers(const Workbench& workbench, OpenLayers& layers) const override;
  void close_pages(Workbench& workbench, bool about_and_updates, bool settings) override;
  // The subsystems the open form's submission and handlers reach; those
  // not filled leave their forms unsubmittable (logged).
  forms::FormServices form_services;
};

}  // namespace vem::workbench::shell
