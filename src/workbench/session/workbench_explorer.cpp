// The window's part of the Project Explorer: the model's life with the open
// project, its listings on "vem-io", the watcher's changes, the saved state,
// the explorer commands, the filter, and the reveals in the tree and in the
// desktop's file manager.

#include <fmt/format.h>

#include "core/log/log.h"
#include "workbench/explorer/explorer_execute.h"
#include "workbench/explorer/explorer_settings.h"
#include "workbench/explorer/explorer_snapshot.h"
#include "workbench/explorer/explorer_window.h"
#include "workbench/explorer/targets.h"
#include "workbench/explorer/tree_path.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace log = core::log;
constexpr std::string_view kExplorerLogTarget = "vem_workbench::session::explorer";

bool is_explorer_command(CommandId id) {
  using C = CommandId;
  switch (id) {
    case C::ExplorerNewFile:
    case C::ExplorerNewFolder:
    case C::ExplorerRename:
    case C::ExplorerMove:
    case C::ExplorerCut:
    case C::ExplorerCopy:
    case C::ExplorerPaste:
    case C::ExplorerDuplicate:
    case C::ExplorerDelete:
    case C::ExplorerUndo:
    case C::ExplorerCopyPath:
    case C::ExplorerCopyRelativePath:
    case C::ExplorerSelectAll:
    case C::ExplorerCollapseAll:
    case C::ExplorerExpandAll:
    case C::ExplorerSelectOpenedFile:
    case C::ExplorerAutoReveal:
    case C::ExplorerShowHidden:
    case C::ExplorerShowIgnored:
    case C::ExplorerFoldersFirst:
    case C::ExplorerCompactFolders:
    case C::ExplorerFilter:
    case C::ExplorerCancelOperation:
    case C::ExplorerReload:
      return true;
    default:
      return false;
  }
}

// The model's seam to this window.
class WindowOfExplorer final : public explorer::ExplorerWindow {
 public:
  explicit WindowOfExplorer(Workbench& window) : window_(window) {}
  void list_dirs(std::vector<std::string> folders) override {
    window_.list_dirs(std::move(folders));
  }
  void open_file(const std::string& path) override { window_.open_file(path); }

 private:
  Workbench& window_;
};

}  // namespace

void Workbench::open_explorer() {
  explorer_.model.emplace(explorer::explorer_for(settings_));
  explorer_.last_revealed.reset();
  // The new model holds the root as pending from its start.
  list_dirs({std::string()});
}

void Workbench::list_dirs(std::vector<std::string> folders) {
  if (!workspace_ || folders.empty()) return;
  explorer::ListingJob job = explorer::make_listing_job(
      explorer(), std::move(folders), settings_.explorer_exclude, workspace_, epoch_);
  io_.run([job = std::move(job), inbox = inbox_] {
    explorer::run_listing_job(job, [&inbox](explorer::DirListed answer) {
      const std::uint64_t generation = answer.generation;
      inbox.send(Message::seam(MessageKind::DirListed, generation,
                               std::make_unique<DirListedPayload>(std::move(answer))));
    });
  });
}

void Workbench::explorer_effect(explorer::Effect effect) {
  WindowOfExplorer window(*this);
  explorer::carry_out(std::move(effect), window);
}

void Workbench::handle_dir_listed(std::unique_ptr<SeamPayload> payload, Instant now) {
  auto* listed = dynamic_cast<DirListedPayload*>(payload.get());
  if (listed == nullptr) return;
  explorer::ListingOutcome outcome =
      explorer::receive_listing(explorer(), epoch_, std::move(listed->answer));
  if (outcome.notice) {
    notify(notify::kError, fmt::format("Cannot list the project folder: {}", *outcome.notice), now);
  }
  explorer_effect(std::move(outcome.effect));
}

void Workbench::explorer_notes_changes(const ChangeBatch& batch, Instant now) {
  if (explorer::Explorer* model = explorer()) {
    model->note_changes(batch.paths, batch.rescan, settings_.explorer_exclude, now);
  }
}

std::optional<Delay> Workbench::explorer_pass(Instant now) {
  explorer::Explorer* model = explorer();
  if (model == nullptr) return std::nullopt;
  std::optional<std::string> active_path;
  if (const std::optional<ActiveDocument> active = documents().active();
      active && !active->compare && is_project_file(active->path)) {
    active_path = active->path;
  }
  if (explorer::should_auto_reveal(settings_.explorer_auto_reveal, true, active_path,
                                   explorer_.last_revealed)) {
    reveal_active_in_explorer();
  }
  explorer::Refresh refresh = model->due_refresh(now);
  list_dirs(std::move(refresh.folders));
  return refresh.wait;
}

void Workbench::explorer_uses_settings(const core::config::Settings& before) {
  explorer::Explorer* model = explorer();
  if (model == nullptr) return;
  list_dirs(explorer::use_settings(*model, before, settings_));
}

std::vector<explorer::FilterMatch> Workbench::explorer_targets() {
  return explorer::explorer_targets(explorer());
}

std::optional<std::string> Workbench::explorer_command_state(CommandId id) const {
  if (!is_explorer_command(id)) return std::nullopt;
  explorer::ExplorerCommandFacts facts;
  facts.file_op_busy = file_ops_.busy();
  facts.has_explorer = explorer_.model.has_value();
  facts.selected_count = explorer_.model ? explorer_.model->selected.size() : 0;
  facts.has_file_clipboard = explorer_.file_clipboard.has_value();
  facts.undo_history_empty = file_ops_.history.empty();
  facts.copy_or_move_cancellable = file_op_cancellable();
  return explorer::explorer_command_state(id, facts);
}

bool Workbench::run_explorer_command(CommandId id, Instant now) {
  if (!is_explorer_command(id)) return false;
  explorer::ExplorerCommandContext context{explorer(), workspace_.get(), &explorer_.file_clipboard,
                                           &settings_};
  explorer::ExplorerAction action = explorer::explorer_execute(id, context);
  namespace ea = explorer::action;
  std::visit(
      [&](auto& step) {
        using T = std::decay_t<decltype(step)>;
        if constexpr (std::is_same_v<T, ea::CarryOut>) {
          explorer_effect(std::move(step.effect));
        } else if constexpr (std::is_same_v<T, ea::ClipboardText>) {
          explorer_.clipboard_out = std::move(step.text);
        } else if constexpr (std::is_same_v<T, ea::OpenNewEntry>) {
          forms::NewEntry form;
          form.folder = std::move(step.form.folder);
          form.is_folder = step.form.is_folder;
          form_.open(std::move(form));
        } else if constexpr (std::is_same_v<T, ea::OpenRename>) {
          forms::RenameEntry form;
          form.path = step.form.path;
          form.name = std::move(step.form.name);
          form.is_folder = step.form.is_folder;
          for (const documents::OpenDocument& document : documents().docs()) {
            if (!explorer::at_or_inside(document.path, step.form.path)) continue;
            ++form.open_documents;
            if (document.dirty()) ++form.unsaved_documents;
          }
          form_.open(std::move(form));
        } else if constexpr (std::is_same_v<T, ea::OpenMove>) {
          forms::Move form;
          form.paths = std::move(step.form.sources);
          form.destination = std::move(step.form.destination);
          form_.open(std::move(form));
        } else if constexpr (std::is_same_v<T, ea::Transfer>) {
          transfer(std::move(step.request), now);
        } else if constexpr (std::is_same_v<T, ea::DeleteEntries>) {
          request_delete_entries(std::move(step.targets), now);
        } else if constexpr (std::is_same_v<T, ea::UndoFileOperation>) {
          undo_file_op(now);
        } else if constexpr (std::is_same_v<T, ea::ChangeSettings>) {
          apply_settings(std::move(step.settings), now);
          if (step.reveal_if_auto_reveal && settings_.explorer_auto_reveal) {
            reveal_active_in_explorer();
          }
        } else if constexpr (std::is_same_v<T, ea::RevealActiveFile>) {
          reveal_active_in_explorer();
        } else if constexpr (std::is_same_v<T, ea::FocusFilter>) {
          explorer_.filter_focus_request = true;
        } else if constexpr (std::is_same_v<T, ea::CancelFileOperation>) {
          cancel_file_op();
        } else if constexpr (std::is_same_v<T, ea::Notice>) {
          notify(notify::kInfo, step.text, now);
        }
      },
      action);
  return true;
}

void Workbench::set_explorer_filter(std::string_view text, Instant now) {
  // Until the window's file catalogue is built, a filter that is not empty
  // is refused with the notice that the file list is not ready.
  const auto& catalog = catalogue_.catalog();
  if (std::optional<std::string> notice =
          explorer::set_explorer_filter(explorer(), text, catalog ? &*catalog : nullptr)) {
    notify(notify::kInfo, *notice, now);
  }
}

void Workbench::reveal_active_in_explorer() {
  const std::optional<ActiveDocument> active = documents().active();
  if (!active || active->compare || !is_project_file(active->path)) return;
  explorer_.last_revealed = active->path;
  if (explorer::Explorer* model = explorer()) {
    explorer_effect(explorer::reveal_in_tree(*model, active->path));
  }
}

void Workbench::reveal_entry(const std::string& path, Platform& platform, Instant now) {
  if (!workspace_) return;
  core::Result<std::filesystem::path> resolved = workspace_->resolve(path);
  if (!resolved) {
    log::debug(kExplorerLogTarget, "reveal of a path that does not resolve",
               {log::field("path", path)});
    return;
  }
  if (Outcome failed = platform.reveal(*resolved)) {
    notify(notify::kError, fmt::format("Could not open the file manager: {}", *failed), now);
  }
}

}  // namespace vem::workbench::session
