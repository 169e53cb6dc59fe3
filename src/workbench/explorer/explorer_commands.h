#pragma once

// The explorer's commands as model operations: their own enablement, the
// window's file clipboard, the paths put on the system clipboard, and the
// requests the commands hand to the window's file operations and forms.
//
// The requests below are records only: the window turns a TransferRequest
// into its file operation (planning, collisions, execution), a form request
// into the form it opens, and carries out everything else. Nothing here
// touches the disk.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/workspace/workspace.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// What the window knows when it asks whether an explorer command may run.
struct ExplorerCommandFacts {
  bool file_op_busy = false;  // a file operation runs or a collision question waits
  bool has_explorer = false;
  std::size_t selected_count = 0;  // paths in the explorer's selected set
  bool has_file_clipboard = false;
  bool undo_history_empty = true;
  // A copy or move is planning or running and was not cancelled yet.
  bool copy_or_move_cancellable = false;
};

// The explorer-specific reason a command cannot run, after its precondition
// class passed; nothing when it may run.
std::optional<std::string> explorer_command_state(CommandId command,
                                                  const ExplorerCommandFacts& facts);

// The window's file clipboard of Cut Files and Copy Files.
struct FileClipboard {
  std::vector<std::string> paths;  // never empty while the clipboard is set
  std::string text;                // their absolute paths joined with "\n"
  bool cut = false;                // Paste moves instead of copying

  friend bool operator==(const FileClipboard&, const FileClipboard&) = default;
};

// The absolute paths of the targets that resolve, joined with "\n" (paths
// that do not resolve are left out); relative: the paths themselves.
std::string target_paths_text(std::span<const std::string> targets,
                              const core::workspace::Workspace& workspace, bool relative);

// Cut or Copy Files: the new clipboard, or nothing without targets. Its
// text also goes to the system clipboard.
std::optional<FileClipboard> make_file_clipboard(std::vector<std::string> targets,
                                                 const core::workspace::Workspace& workspace,
                                                 bool cut);

// Drops every clipboard path equal to or inside one of `gone` (entries that
// went to the trash); the clipboard becomes absent when none remains.
void prune_clipboard_below(std::optional<FileClipboard>& clipboard,
                           std::span<const std::string> gone);

// Drops every clipboard path equal to one of `moved_to` (the new paths of a
// pasted cut); the clipboard becomes absent when none remains.
void prune_clipboard_exact(std::optional<FileClipboard>& clipboard,
                           std::span<const std::string> moved_to);

enum class TransferKind { Copy, Move };
enum class TransferOrigin { Paste, Drop, Duplicate, MoveForm };

// A copy or move for the window's file operations to plan and run.
struct TransferRequest {
  std::vector<std::string> sources;
  std::string folder;  // the destination folder; "" is the project root
  TransferKind kind = TransferKind::Copy;
  TransferOrigin origin = TransferOrigin::Paste;

  friend bool operator==(const TransferRequest&, const TransferRequest&) = default;
};

// Paste Files into `folder`: a move for a cut, else a copy.
std::optional<TransferRequest> paste_request(const std::optional<FileClipboard>& clipboard,
                                             std::string folder);

// Shown when Duplicate is asked for entries of several folders.
inline constexpr std::string_view kDuplicateOneFolder =
    "Duplicate copies entries of one folder; select entries of one folder.";

// Duplicate Files: a copy into the targets' own folder, the notice text
// when they lie in several folders, or nothing without targets.
std::optional<std::variant<TransferRequest, std::string>> duplicate_request(
    std::span<const std::string> targets);

// A drop of dragged entries on a folder, when the drop rule allows it.
std::optional<TransferRequest> drop_request(std::span<const std::string> paths,
                                            const std::string& target, bool copy);

// The forms the commands open, with what they start with.
struct NewEntryForm {
  std::string folder;
  bool is_folder = false;
};
struct RenameForm {
  std::string path;
  std::string name;  // the entry's current name
  bool is_folder = false;
};
struct MoveForm {
  std::vector<std::string> sources;
  std::string destination;  // the first source's folder
};

// Rename opens only for exactly one target.
std::optional<RenameForm> rename_form(std::span<const FilterMatch> targets);
std::optional<MoveForm> move_form(std::span<const FilterMatch> targets);

}  // namespace vem::workbench::explorer
