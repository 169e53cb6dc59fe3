#include "workbench/explorer/explorer_commands.h"

#include <algorithm>

#include "core/unicode/utf8.h"
#include "workbench/explorer/drag_drop.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {
namespace {

bool changes_files(CommandId command) {
  switch (command) {
    case CommandId::ExplorerNewFile:
    case CommandId::ExplorerNewFolder:
    case CommandId::ExplorerRename:
    case CommandId::ExplorerMove:
    case CommandId::ExplorerPaste:
    case CommandId::ExplorerDuplicate:
    case CommandId::ExplorerDelete:
    case CommandId::ExplorerUndo:
      return true;
    default:
      return false;
  }
}

void drop_empty(std::optional<FileClipboard>& clipboard) {
  if (clipboard && clipboard->paths.empty()) clipboard.reset();
}

}  // namespace

std::optional<std::string> explorer_command_state(CommandId command,
                                                  const ExplorerCommandFacts& facts) {
  if (changes_files(command) && facts.file_op_busy) {
    return "A file operation is running; wait for it to finish.";
  }
  if (command == CommandId::ExplorerRename && (!facts.has_explorer || facts.selected_count != 1)) {
    return "Select one file or folder to rename.";
  }
  if (command == CommandId::ExplorerPaste && !facts.has_file_clipboard) {
    return "Copy or cut files in the Project Explorer first.";
  }
  if (command == CommandId::ExplorerUndo && facts.undo_history_empty) {
    return "No file operation to undo.";
  }
  if (command == CommandId::ExplorerCancelOperation && !facts.copy_or_move_cancellable) {
    return "No copy or move is running.";
  }
  return std::nullopt;
}

std::string target_paths_text(std::span<const std::string> targets,
                              const core::workspace::Workspace& workspace, bool relative) {
  std::string text;
  bool first = true;
  for (const std::string& target : targets) {
    std::string line;
    if (relative) {
      line = target;
    } else {
      const auto resolved = workspace.resolve(target);
      if (!resolved) continue;
      line = core::unicode::to_valid_utf8(resolved->native());
    }
    if (!first) text += '\n';
    text += line;
    first = false;
  }
  return text;
}

std::optional<FileClipboard> make_file_clipboard(std::vector<std::string> targets,
                                                 const core::workspace::Workspace& workspace,
                                                 bool cut) {
  if (targets.empty()) return std::nullopt;
  std::string text = target_paths_text(targets, workspace, false);
  return FileClipboard{std::move(targets), std::move(text), cut};
}

void prune_clipboard_below(std::optional<FileClipboard>& clipboard,
                           std::span<const std::string> gone) {
  if (!clipboard) return;
  std::erase_if(clipboard->paths, [&gone](const std::string& path) {
    return std::any_of(gone.begin(), gone.end(),
                       [&path](const std::string& g) { return at_or_inside(path, g); });
  });
  drop_empty(clipboard);
}

void prune_clipboard_exact(std::optional<FileClipboard>& clipboard,
                           std::span<const std::string> moved_to) {
  if (!clipboard) return;
  std::erase_if(clipboard->paths, [&moved_to](const std::string& path) {
    return std::find(moved_to.begin(), moved_to.end(), path) != moved_to.end();
  });
  drop_empty(clipboard);
}

std::optional<TransferRequest> paste_request(const std::optional<FileClipboard>& clipboard,
                                             std::string folder) {
  if (!clipboard) return std::nullopt;
  return TransferRequest{clipboard->paths, std::move(folder),
                         clipboard->cut ? TransferKind::Move : TransferKind::Copy,
                         TransferOrigin::Paste};
}

std::optional<std::variant<TransferRequest, std::string>> duplicate_request(
    std::span<const std::string> targets) {
  if (targets.empty()) return std::nullopt;
  const std::string folder = parent_dir(targets.front());
  const bool one_folder = std::all_of(targets.begin(), targets.end(), [&](const auto& target) {
    return parent_dir(target) == folder;
  });
  if (!one_folder) return std::string(kDuplicateOneFolder);
  return TransferRequest{
      {targets.begin(), targets.end()}, folder, TransferKind::Copy, TransferOrigin::Duplicate};
}

std::optional<TransferRequest> drop_request(std::span<const std::string> paths,
                                            const std::string& target, bool copy) {
  if (drop_allowed(paths, target, copy)) return std::nullopt;
  return TransferRequest{{paths.begin(), paths.end()},
                         target,
                         copy ? TransferKind::Copy : TransferKind::Move,
                         TransferOrigin::Drop};
}

std::optional<RenameForm> rename_form(std::span<const FilterMatch> targets) {
  if (targets.size() != 1) return std::nullopt;
  const FilterMatch& target = targets.front();
  return RenameForm{target.path, std::string(last_component(target.path)), target.is_folder};
}

std::optional<MoveForm> move_form(std::span<const FilterMatch> targets) {
  if (targets.empty()) return std::nullopt;
  MoveForm form;
  for (const FilterMatch& target : targets)
    form.sources.push_back(target.path);
  form.destination = parent_dir(targets.front().path);
  return form;
}

}  // namespace vem::workbench::explorer
