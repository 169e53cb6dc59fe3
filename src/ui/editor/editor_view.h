#pragma once

// The editor area of a window: the editor groups laid out by their split
// tree, each with its tab strip above the active tab's view (a document with
// its banners, find bar and prompts; a large file; an image), the dividers
// between the groups and the drop of a dragged tab on a strip, an edge or
// the middle of a group.
//
// Like every view it never changes the Workbench while drawing: what the
// user asks for becomes editor requests (workbench/shell/editor_request.h)
// pushed as shell actions, carried out after the pass. It keeps only what
// drawing needs between frames: the drags, the focus bookkeeping, the texts
// of the fields being edited and the image views.
//
// The document's body (the code editor) is drawn by a function handed in;
// until one is, the document's lines are shown plainly, read-only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "ui/editor/drop_target.h"
#include "ui/editor/image_view.h"
#include "ui/editor/large_file_view.h"
#include "ui/editor/theme_colours.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/groups/node.h"
#include "workbench/session/workbench.h"
#include "workbench/shell/action.h"

namespace vem::ui::editor {

using workbench::session::Workbench;

// What the find bar hands to the editor about its matches in the drawn
// document; empty when the bar is not shown in this group.
struct FindHighlights {
  std::optional<std::size_t> current;  // index into matches of the selected match
  std::optional<std::pair<std::size_t, std::size_t>> in_selection;  // chars
  std::vector<vem::editor::search::Match> matches;                  // chars, sorted
};

// What the body of a document view draws with.
struct DocumentBodyContext {
  std::uint64_t view = 0;
  std::uint64_t group = 0;
  bool active = false;  // the group is the window's active group
  const workbench::documents::OpenDocument& document;
  const FindHighlights& find;
  ImGuiID editor_id = 0;  // code_editor_id(group)
  ImFont* mono = nullptr;
};
using DocumentBody = std::function<void(const ImRect&, const DocumentBodyContext&)>;

struct TabDrag {
  std::uint64_t view = 0;
  ImVec2 origin;
  bool moved = false;
};

// What the window shell tells the editor area each frame.
struct EditorFrame {
  const ThemeColours& theme;
  // A dialog, a picker or a page covers the window: pressing in the editor
  // area activates no group.
  bool covered = false;
  ImFont* mono = nullptr;  // the monospace family
  // The text of the user's key chord for a command, empty when it has none;
  // tooltips name the chord from the keymap, never a fixed one.
  std::function<std::string(workbench::CommandId)> chord;

  // "text (chord)", or the text alone without a chord.
  std::string with_chord(const char* text, workbench::CommandId command) const;
};

class EditorView {
 public:
  EditorView();

  // Before the pass: the find matches of the active document are brought up
  // to date while the find bar is open; while it is closed the document's
  // search restricted to the selection ends.
  static void before_pass(Workbench& workbench);

  // Draws the editor area in `rect` inside the current window, pushing
  // requests on `actions`.
  void ui(const ImRect& rect, const Workbench& workbench, const EditorFrame& frame,
          std::vector<workbench::shell::Action>& actions);
  // After the pass, once the actions were applied: stores the image views'
  // zoom changes and loads the lines the large-file tabs showed. True when
  // the window must be drawn again.
  bool after_pass(Workbench& workbench);

  void set_body(DocumentBody body) { body_ = std::move(body); }

  // ---- read by tests and the window shell ----
  const std::vector<GroupFrame>& frames() const { return frames_; }
  const std::optional<TabDrag>& tab_drag() const { return tab_drag_; }
  const std::optional<workbench::groups::Divider>& divider_drag() const { return divider_drag_; }
  std::optional<std::uint64_t> focused_view() const { return focused_view_; }
  bool focus_pending() const { return focus_pending_; }
  // The widget that is to take the keyboard focus when next drawn.
  std::optional<ImGuiID> focus_request() const { return focus_request_; }
  // Seconds until an animation wants the window drawn again.
  std::optional<double> repaint_after() const { return repaint_after_; }

 private:
  struct Pass;  // the current frame's inputs

  std::vector<std::pair<std::uint64_t, ImRect>> tab_strip(Pass& pass, const ImRect& strip,
                                                          std::uint64_t group, bool active,
                                                          bool several);
  void tab_menu(Pass& pass, std::uint64_t view, std::uint64_t group, bool pinned, bool several);
  void group_content(Pass& pass, const workbench::groups::Group& group, const ImRect& content,
                     bool active);
  void document_ui(Pass& pass, ImRect rect, std::uint64_t view, const std::string& path,
                   bool active);
  float disk_banner(Pass& pass, const ImRect& rect, const workbench::documents::OpenDocument& doc);
  // The bar asking whether the project may run the language tools that
  // would serve the active document; its height.
  float tools_offer_bar(Pass& pass, const ImRect& rect, const std::vector<std::string>& names);
  float find_bar(Pass& pass, const ImRect& rect);
  void prompts(Pass& pass, const ImRect& rect);
  void dividers(Pass& pass, const std::vector<workbench::groups::Divider>& dividers);
  void drop(Pass& pass);
  void give_editor_focus(std::uint64_t group);
  void plain_body(const ImRect& rect, const DocumentBodyContext& context,
                  const ThemeColours& theme);

  DocumentBody body_;
  std::vector<GroupFrame> frames_;
  std::optional<TabDrag> tab_drag_;
  std::optional<workbench::groups::Divider> divider_drag_;
  std::optional<std::uint64_t> focused_view_;
  bool focus_pending_ = false;
  std::optional<ImGuiID> focus_request_;
  std::uint64_t current_group_ = 0;
  // The texts of the fields as last drawn, compared with the Workbench's.
  std::string query_;
  std::string replacement_;
  std::string goto_text_;
  std::string rename_text_;
  bool select_query_ = false;
  // A field gives up the focus on Enter; the bar takes it back next frame.
  bool refocus_query_ = false;
  bool refocus_replacement_ = false;
  // The query field was drawn before in this window, so a new opening of the
  // bar selects the whole query.
  bool query_seen_ = false;
  // Made in the first frame, so that its textures belong to the context
  // the area is drawn in.
  std::optional<ImageViews> images_;
  std::vector<ImageAction> image_actions_;
  std::vector<LargeLinesWanted> large_wanted_;
  std::optional<double> repaint_after_;
};

}  // namespace vem::ui::editor
