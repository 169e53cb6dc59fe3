#pragma once

// The code editor widget: draws one open document inside a rectangle of the
// document view on ImGui's draw list (text in syntax colours, selections,
// carets, gutter, scroll bars, track marks, minimap, composition text and the
// drop caret) and turns keyboard, mouse and input-method input into recorded
// actions. It never changes the document or the window while drawing: the
// controller applies `CodeEditorOutput::actions` with apply_editor_actions
// after the pass and carries out the window requests beside them.
//
// One CodeEditorView per document view; it keeps the view's scroll, rows,
// line cache, highlight cache, drag and minimap between frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "ui/editor/code_editor_actions.h"
#include "ui/editor/code_editor_lang.h"
#include "ui/editor/code_editor_line_cache.h"
#include "ui/editor/code_editor_types.h"
#include "ui/editor/theme_colours.h"
#include "ui/editor/user_textures.h"
#include "workbench/documents/open_document.h"

namespace vem::ui::editor {

// What the document view hands the widget each frame.
struct CodeEditorInput {
  std::uint64_t view = 0;   // the document view's id
  std::uint64_t group = 0;  // the editor group drawn: the widget's id
  CodeOptions options;
  GutterMarks marks;
  FindMarks find;
  // The platform's text-editing events of this frame (composition updates).
  std::vector<ImeEvent> ime;
  // (command id, chord text) of the window's key bindings, for the menu.
  std::vector<std::pair<std::string, std::string>> shortcuts;
  bool history_enabled = false;  // "Show History for Selection"
  bool agent_enabled = false;    // the "Send ... to Claude" entries
  bool deleted_in_worktree = false;
  // The language layer's hints, lenses, diagnostics, hover and signature tip.
  CodeLang lang;
};

struct ChangePopupRequest {
  std::uint64_t view = 0;
  std::size_t line = 0;
  float x = 0;
  float y = 0;
};

// The popups drawn in a frame, with their text.
struct ShownPopups {
  std::optional<ImRect> completion;
  std::optional<ImRect> hover;
  std::string hover_text;
  std::optional<ImRect> signature;
  std::string signature_text;
};

// What the widget asks for; filled during draw, carried out after the pass.
struct CodeEditorOutput {
  std::vector<EditorAction> actions;                                    // for apply_editor_actions
  std::vector<std::string> commands;                                    // command ids to run
  std::vector<std::string> open_urls;                                   // links to open
  std::vector<std::pair<std::string, std::size_t>> breakpoint_toggles;  // (path, line)
  std::optional<ChangePopupRequest> change_popup;
  bool paste_primary = false;  // paste the primary selection at the caret
  std::optional<std::string> primary_selection;
  bool repaint = false;  // draw the window again soon
  bool focused = false;  // the widget holds the keyboard focus
  std::size_t visible_lines = 0;
  ShownPopups popups;
};

class CodeEditorView {
 public:
  // A completion item chosen with the mouse, applied at the next frame's start.
  struct CompletionClick {
    std::uint64_t view = 0;
    std::uint64_t version = 0;  // the document's edit count then
    std::size_t item = 0;
  };

  // Draws the document in `body` (screen coordinates) inside the current
  // ImGui window. `document` is only read; the highlight query is its one
  // non-const call.
  void draw(const ImRect& body, workbench::documents::OpenDocument& document,
            const CodeEditorInput& input, const ThemeColours& theme, CodeEditorOutput& out);

  // Gives the widget the keyboard focus in the next draw.
  void request_focus() { focus_requested_ = true; }

  const ViewState& state() const { return state_; }
  ViewState& state() { return state_; }
  const Drag& drag() const { return drag_; }
  // The rows drawn by the last frame.
  const std::vector<VRow>& rows() const { return rows_; }
  const CodeGeometry& geometry() const { return geometry_; }

 private:
  ViewState state_;
  bool focus_requested_ = false;
  LineCache lines_;
  HlCache highlights_;
  HlCache minimap_highlights_;
  Drag drag_;
  std::optional<Drop> drop_;
  std::optional<SelectionSnapshot> snapshot_;
  std::optional<CompletionClick> completion_click_;
  TrackMarks track_;
  std::vector<VRow> rows_;
  CodeGeometry geometry_;
  // The minimap picture: pixels and the key they were drawn for.
  struct MinimapPicture {
    std::unique_ptr<UserTextures> store;  // made inside the window's context
    ImTextureData* texture = nullptr;
    int height = 0;
    std::string path;
    std::uint64_t generation = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    std::uint64_t theme = 0;
    bool filled = false;
  } minimap_;

  friend struct CodeFrame;
};

}  // namespace vem::ui::editor
