#pragma once

// The root view of one project window. It owns the window's Workbench and,
// once per pass, lets it take in its messages, routes the pass's keyboard to
// the open modal layer or to the window's shortcuts (before any widget sees
// the input), draws the window (toolbar, activity bar, panels, editor area,
// status bar, toasts, modal layers) while collecting shell actions, and then
// carries the actions out in push order. Drawing never changes the Workbench.
//
// The host calls `route` with the pass's events before it hands the events
// left to the GUI toolkit, then `ui` inside the toolkit's frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/editor/code_editors.h"
#include "ui/editor/editor_view.h"
#include "ui/explorer/explorer_view.h"
#include "ui/forms/form_view.h"
#include "ui/picker/picker_view.h"
#include "ui/search/search_view.h"
#include "ui/shell/about_page.h"
#include "ui/shell/icons.h"
#include "workbench/app/commands/enablement.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/forms/dialog.h"
#include "workbench/session/workbench.h"
#include "workbench/shell/action.h"
#include "workbench/shell/key_routing.h"
#include "workbench/shell/menus.h"
#include "workbench/shell/open_layers.h"
#include "workbench/shell/shell_facts.h"
#include "workbench/shell/shell_targets.h"
#include "workbench/shell/shift_tap.h"

namespace vem::ui::shell {

namespace ws = workbench::shell;
using workbench::CommandId;
using workbench::session::Delay;
using workbench::session::Instant;
using workbench::session::Platform;
using workbench::session::Workbench;

// The fixed ids of the two focusable widgets the shortcuts give way to: the
// terminal view's input and the file explorer's tree give their widget these.
ImGuiID terminal_input_id();
ImGuiID explorer_tree_id();
// The toolbar's command search box.
ImGuiID command_search_id();

// The window's splitters, as the drag state names them.
enum class Splitter : std::uint8_t { Side = 0, Bottom = 1, Agents = 2 };

class WorkbenchUi {
 public:
  explicit WorkbenchUi(std::unique_ptr<Workbench> workbench,
                       std::shared_ptr<ws::ShellTargets> targets = nullptr,
                       std::shared_ptr<ws::ShellFacts> facts = nullptr);

  // Before the toolkit sees the pass: focus change, desktop requests, the
  // tick, the close request, the modal test, the double-Shift gesture and
  // the keyboard routing, which marks the events it takes as removed.
  void route(ws::PassEvents& pass, Platform& platform, bool focused, bool close_requested,
             Instant now);
  // Inside the toolkit's frame: draws the window, applies the actions, runs
  // the desktop requests and the tick again. The tick's next deadline.
  std::optional<Delay> ui(Platform& platform, Instant now);
  // The drawing alone (steps that push actions, none applied).
  void draw(Instant now);

  Workbench& workbench() { return *workbench_; }
  const Workbench& workbench() const { return *workbench_; }
  const std::vector<ws::Action>& actions() const { return actions_; }
  // Set once the window decided to close; never cleared.
  bool closing() const { return closing_; }
  const std::string& title() const { return title_; }
  // The focused widget of the last frame while no modal layer was open.
  std::optional<ImGuiID> restore_focus() const { return restore_focus_; }
  const std::optional<ImRect>& branch_anchor() const { return branch_anchor_; }
  ws::OpenLayers open_layers() const;
  const workbench::Keymap& keymap();
  editor::EditorView& editor_view() { return editor_view_; }
  explorer::ExplorerView& explorer_view() { return explorer_view_; }

 private:
  // Frame parts.
  void frame_regions();
  void activity_bar(const ImRect& bar);
  void side_panel(const ImRect& rect);
  void bottom_panel(const ImRect& rect);
  void splitter(Splitter kind, const ImRect& rect, float window_width, float side_right,
                float between_bars);
  // One square icon button of a panel header, placed right to left from
  // `right` (which it moves); its command when clicked.
  std::optional<CommandId> panel(float& right, Icon icon, const std::string& tooltip,
                                 CommandId command, const ImRect& header);
  void toolbar(const ImRect& rect);
  void menu(const std::vector<ws::MenuRow>& rows);
  ws::MenuFacts menu_facts() const;
  // Whether the command table lets a command run now.
  ws::CanRun can_run() const;
  bool command_item(CommandId command, const char* label, bool enabled);
  void right_controls(float left, float right, float top, float bottom);
  void run_menu();
  void status_bar(const ImRect& rect);
  void editor_area(const ImRect& rect);
  void welcome_page(const ImRect& rect);
  void project_card(const ImRect& rect);
  void toasts();
  void modal_layers();
  void open_form();
  void open_picker();
  void dialog(const workbench::forms::Dialog& shown);
  void page_frame(const char* title, bool& close);

  void push(ws::Action action) { actions_.push_back(std::move(action)); }
  workbench::CommandFacts command_facts() const;

  std::unique_ptr<Workbench> workbench_;
  std::shared_ptr<ws::ShellTargets> targets_;
  std::shared_ptr<ws::ShellFacts> facts_;
  std::vector<ws::Action> actions_;
  std::optional<ws::Routing> routing_;
  ws::ShiftTap shift_tap_;
  bool focused_ = false;
  bool closing_ = false;
  std::string title_;
  std::optional<ImGuiID> restore_focus_;
  std::optional<ImRect> branch_anchor_;
  std::optional<Splitter> dragging_;
  float drag_start_size_ = 0;
  float drag_start_pointer_ = 0;
  bool dragged_this_frame_ = false;
  // A splitter's new size, applied after the drawing.
  std::optional<core::config::LayoutState> pending_layout_;
  // The run configuration picked in the run menu, selected after the drawing.
  std::optional<std::string> pending_run_pick_;
  // A page's Close button: (About and updates, settings), applied after the
  // drawing.
  std::optional<std::pair<bool, bool>> pending_page_close_;
  AboutView about_;
  search::SearchView search_view_;
  editor::EditorView editor_view_;
  explorer::ExplorerView explorer_view_;
  editor::CodeEditors code_editors_;
  forms::FormView form_view_;
  picker::PickerView picker_view_;
  std::string welcome_search_;
  std::string search_box_text_;
  std::optional<std::uint64_t> keymap_revision_;
  workbench::Keymap keymap_;
  Instant now_{};
};

}  // namespace vem::ui::shell
