// The tree's context menu and the shortcut text beside a command in a menu.

#include <fmt/format.h>

#include "ui/explorer/explorer_view.h"
#include "ui/shell/shell_widgets.h"

namespace vem::ui::explorer {
namespace {

// Draws one menu item; the choice when it was clicked.
struct MenuBuilder {
  const Workbench& workbench;
  const workbench::Keymap& keymap;
  MenuChoice choice;

  void command(const char* label, CommandId id) {
    const bool enabled = !workbench.command_state(id).has_value();
    if (shell::menu_item(label, shortcut(keymap.bindings(), id), enabled)) {
      choice = {MenuChoice::Kind::Command, id, MenuAction::Open};
    }
  }
  void action(const char* label, MenuAction id, bool enabled) {
    if (shell::menu_item(label, "", enabled)) choice = {MenuChoice::Kind::Action, {}, id};
  }
  static void separator() { shell::separator_row(); }
};

// The terminals, the git pages and the Claude Code connection are not part
// of the window yet: their items show, disabled.
constexpr bool kTerminalsAvailable = false;
constexpr bool kGitPagesAvailable = false;
constexpr bool kClaudeSendAvailable = false;

}  // namespace

std::string shortcut(const std::vector<workbench::Binding>& bindings, CommandId command) {
  for (const workbench::Binding& binding : bindings) {
    if (binding.command != command) continue;
    std::string text = binding.chord.display();
    if (!text.empty()) return text;
    break;
  }
  switch (command) {
    case CommandId::ExplorerCut:
      return fmt::format("Ctrl+{}", "X");
    case CommandId::ExplorerCopy:
      return fmt::format("Ctrl+{}", "C");
    case CommandId::ExplorerPaste:
      return fmt::format("Ctrl+{}", "V");
    case CommandId::ExplorerUndo:
      return fmt::format("Ctrl+{}", "Z");
    case CommandId::ExplorerDelete:
      return "Delete";
    default:
      return {};
  }
}

MenuChoice context_menu_content(const Workbench& workbench, const workbench::Keymap& keymap,
                                bool root, std::size_t files, std::size_t folders) {
  MenuBuilder m{workbench, keymap, {}};
  using C = CommandId;
  if (root) {
    m.command("New File\u2026", C::ExplorerNewFile);
    m.command("New Folder\u2026", C::ExplorerNewFolder);
    m.separator();
    m.command("Paste", C::ExplorerPaste);
    m.separator();
    m.action("Find in Directory\u2026", MenuAction::FindInDirectory, true);
    m.action("Replace in Directory\u2026", MenuAction::ReplaceInDirectory, true);
    m.separator();
    m.command("Expand All", C::ExplorerExpandAll);
    m.command("Collapse All", C::ExplorerCollapseAll);
    m.separator();
    m.action("Open in File Manager", MenuAction::OpenInFileManager, true);
    m.action("Open in Terminal", MenuAction::OpenInTerminal, kTerminalsAvailable);
    return m.choice;
  }
  const bool one_file = files == 1 && folders == 0;
  const bool one_folder = files == 0 && folders == 1;
  if (files >= 1) {
    m.action("Open", MenuAction::Open, true);
    m.separator();
  }
  m.command("New File\u2026", C::ExplorerNewFile);
  m.command("New Folder\u2026", C::ExplorerNewFolder);
  m.separator();
  m.command("Cut", C::ExplorerCut);
  m.command("Copy", C::ExplorerCopy);
  m.command("Paste", C::ExplorerPaste);
  m.command("Duplicate", C::ExplorerDuplicate);
  m.separator();
  m.command("Copy Path", C::ExplorerCopyPath);
  m.command("Copy Relative Path", C::ExplorerCopyRelativePath);
  m.separator();
  m.command("Rename\u2026", C::ExplorerRename);
  m.command("Move\u2026", C::ExplorerMove);
  if (one_file) {
    m.separator();
    m.action("Compare with HEAD", MenuAction::CompareWithHead, kGitPagesAvailable);
    m.action("Show History", MenuAction::ShowHistory, kGitPagesAvailable);
    m.action("Send to Claude", MenuAction::SendToClaude, kClaudeSendAvailable);
  }
  if (one_file || one_folder) {
    m.separator();
    m.action("Find in Directory\u2026", MenuAction::FindInDirectory, true);
    m.action("Replace in Directory\u2026", MenuAction::ReplaceInDirectory, true);
    if (one_folder) m.command("Expand All", C::ExplorerExpandAll);
    m.separator();
    m.action("Open in File Manager", MenuAction::OpenInFileManager, true);
    m.action("Open in Terminal", MenuAction::OpenInTerminal, kTerminalsAvailable);
  }
  m.separator();
  const std::size_t count = files + folders;
  const std::string delete_label =
      count <= 1 ? std::string("Delete\u2026") : fmt::format("Delete {} Items\u2026", count);
  m.command(delete_label.c_str(), C::ExplorerDelete);
  return m.choice;
}

}  // namespace vem::ui::explorer
