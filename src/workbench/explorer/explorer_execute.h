#pragma once

// Carrying out one of the 24 explorer commands on the model. What only the
// window can do (open a form, start a file operation, change the settings,
// put text on the system clipboard, show a notice) comes back as an
// ExplorerAction for the window to perform; changes of the model and of the
// file clipboard happen here. The window calls this only after the command's
// enablement (explorer_command_state and its precondition class) passed.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/config/settings.h"
#include "core/workspace/workspace.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/explorer/explorer.h"
#include "workbench/explorer/explorer_commands.h"

namespace vem::workbench::explorer {

// What the command needs of the window.
struct ExplorerCommandContext {
  Explorer* explorer = nullptr;                           // none while no project is open
  const core::workspace::Workspace* workspace = nullptr;  // the open project
  std::optional<FileClipboard>* file_clipboard = nullptr;
  const core::config::Settings* settings = nullptr;
};

namespace action {
struct None {};
// An effect of the model to carry out (folders to list, a file to open).
struct CarryOut {
  Effect effect;
};
// Text for the system clipboard, replacing any not yet taken.
struct ClipboardText {
  std::string text;
};
struct OpenNewEntry {
  NewEntryForm form;
};
// The window adds the counts of open and unsaved documents at or below it.
struct OpenRename {
  RenameForm form;
};
struct OpenMove {
  MoveForm form;
};
struct Transfer {
  TransferRequest request;
};
// Asks for confirmation, then moves the targets to the trash.
struct DeleteEntries {
  std::vector<FilterMatch> targets;
};
struct UndoFileOperation {};
// The settings change; afterwards, when `reveal_if_auto_reveal` and the
// window's explorerAutoReveal is on, the active file is revealed.
struct ChangeSettings {
  core::config::Settings settings;
  bool reveal_if_auto_reveal = false;
};
struct RevealActiveFile {};
struct FocusFilter {};
// Marks the running copy or move cancelled and cancels its token.
struct CancelFileOperation {};
// A notice at level 0 for 6 seconds.
struct Notice {
  std::string text;
};
}  // namespace action

using ExplorerAction =
    std::variant<action::None, action::CarryOut, action::ClipboardText, action::OpenNewEntry,
                 action::OpenRename, action::OpenMove, action::Transfer, action::DeleteEntries,
                 action::UndoFileOperation, action::ChangeSettings, action::RevealActiveFile,
                 action::FocusFilter, action::CancelFileOperation, action::Notice>;

ExplorerAction explorer_execute(CommandId command, ExplorerCommandContext& context);

}  // namespace vem::workbench::explorer
