#pragma once

// What the user asked for while a window's frame was drawn. Views never change
// the Workbench while they draw: they push these values on the root view's
// list, and the controller carries them out in push order once everything is
// drawn (apply_actions.h).

#include <cstdint>
#include <string>
#include <variant>

#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/layout/tool.h"
#include "workbench/app/window_id.h"
#include "workbench/forms/form_action.h"
#include "workbench/picker/picker_action.h"
#include "workbench/search/search_action.h"
#include "workbench/shell/editor_request.h"

namespace vem::workbench::shell {

// An import or export request of the environment profile editor.
struct EnvEditorRequest {
  bool import = true;
  bool flag = false;  // the export request's flag

  friend bool operator==(const EnvEditorRequest&, const EnvEditorRequest&) = default;
};

namespace act {
struct Command {
  CommandId command;
  friend bool operator==(const Command&, const Command&) = default;
};
struct Collision {
  bool apply_to_others = false;
  std::uint8_t answer = 255;  // 255 is Cancel
  friend bool operator==(const Collision&, const Collision&) = default;
};
// The collision prompt's check box was clicked: its new state.
struct CollisionCheck {
  bool on = false;
  friend bool operator==(const CollisionCheck&, const CollisionCheck&) = default;
};
struct PickerAccept {
  std::uint64_t row = 0;
  friend bool operator==(const PickerAccept&, const PickerAccept&) = default;
};
// Everything else the picker view asked of the open picker.
struct Picker {
  picker::PickerAction action;
  friend bool operator==(const Picker&, const Picker&) = default;
};
struct CommandPalette {
  std::string text;
  friend bool operator==(const CommandPalette&, const CommandPalette&) = default;
};
struct ToggleTool {
  Tool tool;
  friend bool operator==(const ToggleTool&, const ToggleTool&) = default;
};
struct ShowTool {
  Tool tool;
  friend bool operator==(const ShowTool&, const ShowTool&) = default;
};
struct OpenUrl {
  std::string url;
  friend bool operator==(const OpenUrl&, const OpenUrl&) = default;
};
struct OpenProject {
  std::string path;
  friend bool operator==(const OpenProject&, const OpenProject&) = default;
};
struct FocusWindow {
  app::WindowId window;
  friend bool operator==(const FocusWindow&, const FocusWindow&) = default;
};
struct OpenInNewWindow {
  std::string path;
  friend bool operator==(const OpenInNewWindow&, const OpenInNewWindow&) = default;
};
struct RemoveRecent {
  std::string path;
  friend bool operator==(const RemoveRecent&, const RemoveRecent&) = default;
};
struct Form {
  forms::FormAction action;
  friend bool operator==(const Form&, const Form&) = default;
};
struct DismissToast {
  std::uint64_t id = 0;
  friend bool operator==(const DismissToast&, const DismissToast&) = default;
};
struct AnswerDialog {
  std::uint8_t answer = 3;  // 3 is Cancel
  friend bool operator==(const AnswerDialog&, const AnswerDialog&) = default;
};
struct PasteIntoTerminal {
  std::uint64_t tab = 0;
  friend bool operator==(const PasteIntoTerminal&, const PasteIntoTerminal&) = default;
};
struct Reveal {
  std::string path;
  friend bool operator==(const Reveal&, const Reveal&) = default;
};
struct EnvEditor {
  EnvEditorRequest request;
  friend bool operator==(const EnvEditor&, const EnvEditor&) = default;
};
// A request of the editor area's views (editor_request.h).
struct Editor {
  EditorRequest request;
  friend bool operator==(const Editor&, const Editor&) = default;
};
// A request of the Find in Files panel or the replace preview.
struct Search {
  search::SearchAction action;
  friend bool operator==(const Search&, const Search&) = default;
};
}  // namespace act

using Action =
    std::variant<act::Command, act::Collision, act::PickerAccept, act::CommandPalette,
                 act::ToggleTool, act::ShowTool, act::OpenUrl, act::OpenProject, act::FocusWindow,
                 act::OpenInNewWindow, act::RemoveRecent, act::Form, act::DismissToast,
                 act::AnswerDialog, act::PasteIntoTerminal, act::Reveal, act::EnvEditor,
                 act::Editor, act::Picker, act::CollisionCheck, act::Search>;

}  // namespace vem::workbench::shell
