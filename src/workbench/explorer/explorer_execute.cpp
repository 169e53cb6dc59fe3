#include "workbench/explorer/explorer_execute.h"

#include "workbench/explorer/explorer_settings.h"
#include "workbench/explorer/targets.h"

namespace vem::workbench::explorer {
namespace {

std::vector<std::string> target_paths(Explorer* explorer) {
  std::vector<std::string> paths;
  for (const FilterMatch& target : explorer_targets(explorer))
    paths.push_back(target.path);
  return paths;
}

ExplorerAction clip(ExplorerCommandContext& context, bool cut) {
  std::vector<std::string> targets = target_paths(context.explorer);
  if (targets.empty() || context.workspace == nullptr || context.file_clipboard == nullptr) {
    return action::None{};
  }
  auto clipboard = make_file_clipboard(std::move(targets), *context.workspace, cut);
  if (!clipboard) return action::None{};
  std::string text = clipboard->text;
  *context.file_clipboard = std::move(clipboard);
  return action::ClipboardText{std::move(text)};
}

ExplorerAction copy_paths(ExplorerCommandContext& context, bool relative) {
  const std::vector<std::string> targets = target_paths(context.explorer);
  if (context.workspace == nullptr) return action::None{};
  std::string text = target_paths_text(targets, *context.workspace, relative);
  if (text.empty()) return action::None{};
  return action::ClipboardText{std::move(text)};
}

ExplorerAction toggle(ExplorerCommandContext& context, CommandId command) {
  if (context.settings == nullptr) return action::None{};
  auto next = toggled_settings(*context.settings, command);
  if (!next) return action::None{};
  return action::ChangeSettings{std::move(*next), command == CommandId::ExplorerAutoReveal};
}

}  // namespace

ExplorerAction explorer_execute(CommandId command, ExplorerCommandContext& context) {
  Explorer* explorer = context.explorer;
  switch (command) {
    case CommandId::ExplorerNewFile:
    case CommandId::ExplorerNewFolder:
      if (context.workspace == nullptr) return action::None{};
      return action::OpenNewEntry{
          {explorer_target_dir(explorer), command == CommandId::ExplorerNewFolder}};
    case CommandId::ExplorerRename: {
      const auto targets = explorer_targets(explorer);
      if (auto form = rename_form(targets)) return action::OpenRename{std::move(*form)};
      return action::None{};
    }
    case CommandId::ExplorerMove: {
      const auto targets = explorer_targets(explorer);
      if (auto form = move_form(targets)) return action::OpenMove{std::move(*form)};
      return action::None{};
    }
    case CommandId::ExplorerCut:
    case CommandId::ExplorerCopy:
      return clip(context, command == CommandId::ExplorerCut);
    case CommandId::ExplorerPaste: {
      if (context.file_clipboard == nullptr) return action::None{};
      if (auto request = paste_request(*context.file_clipboard, explorer_target_dir(explorer))) {
        return action::Transfer{std::move(*request)};
      }
      return action::None{};
    }
    case CommandId::ExplorerDuplicate: {
      const std::vector<std::string> targets = target_paths(explorer);
      auto request = duplicate_request(targets);
      if (!request) return action::None{};
      if (auto* notice = std::get_if<std::string>(&*request)) return action::Notice{*notice};
      return action::Transfer{std::get<TransferRequest>(std::move(*request))};
    }
    case CommandId::ExplorerDelete: {
      auto targets = explorer_targets(explorer);
      if (targets.empty()) return action::None{};
      return action::DeleteEntries{std::move(targets)};
    }
    case CommandId::ExplorerUndo:
      return action::UndoFileOperation{};
    case CommandId::ExplorerCopyPath:
    case CommandId::ExplorerCopyRelativePath:
      return copy_paths(context, command == CommandId::ExplorerCopyRelativePath);
    case CommandId::ExplorerSelectAll:
      if (explorer != nullptr) explorer->select_all();
      return action::None{};
    case CommandId::ExplorerCollapseAll:
      if (explorer != nullptr) explorer->collapse_all();
      return action::None{};
    case CommandId::ExplorerExpandAll: {
      const std::string folder = explorer_target_dir(explorer);
      if (explorer == nullptr) return action::None{};
      return action::CarryOut{explorer->expand_all(folder)};
    }
    case CommandId::ExplorerSelectOpenedFile:
      return action::RevealActiveFile{};
    case CommandId::ExplorerAutoReveal:
    case CommandId::ExplorerShowHidden:
    case CommandId::ExplorerShowIgnored:
    case CommandId::ExplorerFoldersFirst:
    case CommandId::ExplorerCompactFolders:
      return toggle(context, command);
    case CommandId::ExplorerFilter:
      return action::FocusFilter{};
    case CommandId::ExplorerCancelOperation:
      return action::CancelFileOperation{};
    case CommandId::ExplorerReload: {
      if (explorer == nullptr) return action::None{};
      std::vector<std::string> folders = explorer->relist_all();
      if (folders.empty()) return action::None{};
      return action::CarryOut{Effect::list(std::move(folders))};
    }
    default:
      return action::None{};
  }
}

}  // namespace vem::workbench::explorer
