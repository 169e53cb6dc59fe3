#pragma once

// The Project Explorer panel of a window: the header with the project's name
// and its buttons, the options menu, the filter row, the progress strip of a
// running file operation and the tree of the project's files with its rows,
// context menu and drag and drop.
//
// Drawing never changes the Workbench. The view records what the user asked
// for: commands and paths to show in the file manager go to `commands` and
// `reveals`, which the window shell drains into its own actions right after
// the panel; changes of the explorer model (keys, clicks, type-ahead, menu
// actions, drops, the filter text) wait in the view until `after_pass`
// applies them. `before_pass` brings the model's rows up to date and takes a
// finished reveal, so the frame reads the model without changing it.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/explorer/drag_drop.h"
#include "workbench/explorer/explorer.h"
#include "workbench/explorer/explorer_commands.h"
#include "workbench/session/workbench.h"

namespace vem::ui::explorer {

using workbench::CommandId;
using workbench::explorer::NavKey;
using workbench::session::Instant;
using workbench::session::Workbench;

// The actions of the tree's context menu that are not commands.
enum class MenuAction : std::uint8_t {
  Open,
  SendToClaude,
  CompareWithHead,
  ShowHistory,
  OpenInFileManager,
  OpenInTerminal,
  FindInDirectory,
  ReplaceInDirectory,
};

// What the context menu's content gave in a frame it was shown.
struct MenuChoice {
  enum class Kind : std::uint8_t { Nothing, Command, Action };
  Kind kind = Kind::Nothing;
  CommandId command{};
  MenuAction action = MenuAction::Open;

  friend bool operator==(const MenuChoice&, const MenuChoice&) = default;
};

// Rows being dragged.
struct Drag {
  std::vector<std::string> paths;
  std::optional<std::string> target;  // "" is the project root
  workbench::explorer::DragHover hover;
  bool copy = false;
};

// The changes of the explorer model the view asks for, applied after the pass.
namespace request {
struct Key {
  NavKey key = NavKey::Down;
  std::size_t page = 1;
  bool extend = false;
  friend bool operator==(const Key&, const Key&) = default;
};
struct TypeAhead {
  std::u32string text;
  Instant at{};
  friend bool operator==(const TypeAhead&, const TypeAhead&) = default;
};
struct Click {
  std::string path;
  bool folder = false;
  bool ctrl = false;
  bool shift = false;
  friend bool operator==(const Click&, const Click&) = default;
};
struct DoubleClick {
  std::string path;
  friend bool operator==(const DoubleClick&, const DoubleClick&) = default;
};
// The context menu opened on a row ("" for the empty area).
struct MenuOpened {
  std::string path;
  bool folder = false;
  friend bool operator==(const MenuOpened&, const MenuOpened&) = default;
};
struct RunMenu {
  MenuAction action = MenuAction::Open;
  std::string path;
  std::string folder;
  friend bool operator==(const RunMenu&, const RunMenu&) = default;
};
struct ClearCut {
  friend bool operator==(const ClearCut&, const ClearCut&) = default;
};
struct StartDrag {
  std::string path;
  friend bool operator==(const StartDrag&, const StartDrag&) = default;
};
// A collapsed folder a drag rested on long enough.
struct Expand {
  std::string folder;
  friend bool operator==(const Expand&, const Expand&) = default;
};
struct Drop {
  workbench::explorer::TransferRequest transfer;
  friend bool operator==(const Drop&, const Drop&) = default;
};
struct Filter {
  std::string text;
  friend bool operator==(const Filter&, const Filter&) = default;
};
struct TakeFilterFocus {
  friend bool operator==(const TakeFilterFocus&, const TakeFilterFocus&) = default;
};
}  // namespace request

using Request =
    std::variant<request::Key, request::TypeAhead, request::Click, request::DoubleClick,
                 request::MenuOpened, request::RunMenu, request::ClearCut, request::StartDrag,
                 request::Expand, request::Drop, request::Filter, request::TakeFilterFocus>;

// The fixed widget id of the tree's focus widget; the window's shortcuts give
// way to explorer chords while it has the keyboard.
ImGuiID tree_focus_id();
// The filter field's widget id.
ImGuiID filter_field_id();

// The text beside a command in a menu: the first binding's chord, else the
// fallback of the five commands the tree takes from the toolkit's own keys.
std::string shortcut(const std::vector<workbench::Binding>& bindings, CommandId command);

// The context menu's items for the empty area (`root`) or for rows, given
// the counts of files and folders among the targets when it opened.
MenuChoice context_menu_content(const Workbench& workbench, const workbench::Keymap& keymap,
                                bool root, std::size_t files, std::size_t folders);

class ExplorerView {
 public:
  // Rows are rebuilt when stale and a finished reveal is taken for scrolling.
  void before_pass(Workbench& workbench);
  // One frame of the panel inside `rect`; nothing while no project is open.
  void ui(const ImRect& rect, const Workbench& workbench, const workbench::Keymap& keymap,
          Instant now);
  // The tree alone, in the space left below the header.
  void tree(const ImRect& rect, const Workbench& workbench, const workbench::Keymap& keymap,
            Instant now);
  // Applies the recorded model changes, in order.
  void after_pass(Workbench& workbench, Instant now);

  // Requests for the window shell, drained after the panel was drawn.
  std::vector<CommandId> commands;
  std::vector<std::string> reveals;
  std::vector<Request> requests;

  // Tree state.
  std::optional<std::size_t> scroll_to;
  std::optional<std::string> menu_target;
  bool menu_target_folder = false;
  std::optional<Drag> drag;
  std::size_t menu_files = 0;
  std::size_t menu_folders = 0;
  std::optional<ImVec2> content_origin;
  std::optional<ImRect> tree_rect;
  float viewport_height = 0;
  float scroll_offset = 0;

  // Panel state.
  std::string filter_text;
  std::string applied_filter;
  std::optional<Instant> filter_recheck_at;
  bool filter_open = false;
  bool focus_filter = false;

 private:
  void header(const ImRect& rect, const Workbench& workbench, const workbench::Keymap& keymap,
              Instant now);
  void options_menu(const Workbench& workbench, const workbench::Keymap& keymap);
  void filter_row(const ImRect& row, const Workbench& workbench, Instant now);
  void progress_strip(const ImRect& strip, const Workbench& workbench, Instant now);
  void close_filter();
  void tree_keys(const Workbench& workbench, Instant now);
  void drag_frame(const Workbench& workbench, Instant now, float& scroll_step);
  void drag_label(const Workbench& workbench);
  void run_menu_action(Workbench& workbench, const request::RunMenu& run, Instant now);

  bool take_focus_ = false;
  // A context menu asked for in this frame, opened in the next one at this
  // pointer position.
  std::optional<ImVec2> menu_open_at_;
  bool menu_request_pending_ = false;
  bool filter_focus_taken_ = false;
  ImGuiID last_field_id_ = 0;
  bool options_open_ = false;
  bool options_open_at_press_ = false;
};

}  // namespace vem::ui::explorer
