#include <algorithm>
#include <string>

#include "ui/editor/code_editor_frame.h"
#include "ui/shell/shell_widgets.h"

namespace vem::ui::editor {
namespace {

std::string shortcut_of(const CodeFrame& f, std::string_view command) {
  for (const auto& [id, text] : f.in.shortcuts) {
    if (id == command) return text;
  }
  return {};
}

void take_focus_after_menu(CodeFrame& f) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImGui::SetFocusID(f.id, window);
}

}  // namespace

void code_context_menu(CodeFrame& f) {
  if (!ImGui::BeginPopupEx(f.id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                     ImGuiWindowFlags_NoSavedSettings)) {
    return;
  }
  const auto& ranges = f.doc.selection.ranges();
  const bool selected =
      std::any_of(ranges.begin(), ranges.end(), [](const auto& range) { return !range.empty(); });
  const auto& lang = f.open.lang;
  // The document's language state names a server only through its completion
  // capability; that stands for the language features.
  const bool language = lang.completion_server.has_value();
  std::optional<std::string> command;
  bool used = false;
  const auto entry = [&](const char* label, std::string_view id, bool enabled) {
    if (shell::menu_item(label, shortcut_of(f, id), enabled)) command = std::string(id);
  };

  if (shell::menu_item("Cut", "Ctrl+X", selected)) {
    ImGui::SetClipboardText(f.doc.copy_text().c_str());
    f.act(DoOp{EditOp::Cut});
    used = true;
  }
  if (shell::menu_item("Copy", "Ctrl+C", selected)) {
    ImGui::SetClipboardText(f.doc.copy_text().c_str());
    used = true;
  }
  if (shell::menu_item("Paste", "Ctrl+V", true)) command = "editor.paste";
  shell::separator_row();
  if (shell::menu_item("Select All", "Ctrl+A", true)) {
    f.act(DoOp{EditOp::SelectAll});
    used = true;
  }
  shell::separator_row();
  entry("Find\u2026", "editor.find", true);
  entry("Replace\u2026", "editor.replace", true);
  entry("Find in Files\u2026", "search.findInFiles", true);
  entry("Go to Line\u2026", "editor.goToLine", true);
  shell::separator_row();
  if (language) {
    entry("Go to Definition", "editor.goToDefinition", true);
    entry("Find References", "editor.findReferences", true);
    entry("Rename\u2026", "editor.rename", true);
    entry("Fixes and Refactorings\u2026", "editor.codeActions", true);
  }
  entry(selected ? "Reformat Selection" : "Reformat", "editor.reformat", true);
  shell::separator_row();
  if (shell::menu_item("Show History for Selection", "", f.in.history_enabled)) {
    command = "editor.historyForSelection";
  }
  shell::separator_row();
  if (shell::menu_item("Send Selection to Claude", "", selected && f.in.agent_enabled)) {
    command = "claude.sendSelection";
  }
  if (shell::menu_item("Send File to Claude", "", f.in.agent_enabled)) {
    command = "claude.sendCurrentFile";
  }
  if (shell::menu_item("Send Problems to Claude", "",
                       f.in.agent_enabled && !lang.diagnostics.empty())) {
    command = "claude.sendDiagnostics";
  }
  if (command) f.out.commands.push_back(*command);
  if (used || command) {
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
  if (used || command) take_focus_after_menu(f);
}

}  // namespace vem::ui::editor
