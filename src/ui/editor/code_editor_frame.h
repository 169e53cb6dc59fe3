#pragma once

// One frame of the code editor widget as its parts (keys, mouse, menu,
// painting, gutter, bars, overlays) share it. Internal to the widget.

#include <cstddef>
#include <optional>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "ui/editor/code_editor_rows.h"
#include "ui/editor/code_editor_view.h"

namespace vem::ui::editor {

struct CodeFrame {
  CodeEditorView& view;
  workbench::documents::OpenDocument& open;
  const vem::editor::document::Document& doc;
  const CodeEditorInput& in;
  const ThemeColours& theme;
  CodeEditorOutput& out;
  RowSource source;
  CodeGeometry g;
  ImDrawList* draw = nullptr;
  ImFont* font = nullptr;
  ImGuiID id = 0;
  ImRect body;
  ImRect widget;  // the text area with the gutter
  bool hovered = false;
  bool focused = false;
  bool gutter_hovered = false;
  bool acted = false;  // an input event was acted on
  std::vector<VRow> rows;
  // The completion list of this frame, when shown.
  struct CompletionList {
    ImRect rect;
    std::size_t visible = 0;
    std::size_t first = 0;
  };
  std::optional<CompletionList> list;
  std::vector<LensTarget> lens_targets;  // the code lenses drawn in this frame

  ViewState& state() { return view.state_; }
  Drag& drag() { return view.drag_; }
  std::optional<Drop>& drop() { return view.drop_; }
  std::optional<SelectionSnapshot>& snapshot() { return view.snapshot_; }
  TrackMarks& track() { return view.track_; }
  HlCache& highlights() { return view.highlights_; }
  HlCache& minimap_highlights() { return view.minimap_highlights_; }
  CodeEditorView::MinimapPicture& minimap() { return view.minimap_; }
  std::optional<CodeEditorView::CompletionClick>& completion_click() {
    return view.completion_click_;
  }
  ImU32 colour(std::size_t index) const { return theme.colour(index); }
  void act(EditorAction action) { out.actions.push_back(std::move(action)); }
};

// The parts of a frame, in the order the widget runs them.
void code_keyboard(CodeFrame& frame);
void code_mouse(CodeFrame& frame);
void code_context_menu(CodeFrame& frame);
void code_paint_rows(CodeFrame& frame);
void code_paint_gutter_row(CodeFrame& frame, const VRow& row);
void code_scroll_bars(CodeFrame& frame);
void code_minimap(CodeFrame& frame);
void code_drop_caret(CodeFrame& frame);
void code_composition(CodeFrame& frame);
// The language decorations and popups.
void code_paint_annotations(CodeFrame& frame, const VRow& row);
void code_paint_diagnostics(CodeFrame& frame);
void code_resolve_lenses(CodeFrame& frame);
bool code_lens_press(CodeFrame& frame, ImVec2 point);
void code_completion_click(CodeFrame& frame);
void code_completion_geometry(CodeFrame& frame);
bool code_completion_press(CodeFrame& frame, ImVec2 point);
void code_paint_completion(CodeFrame& frame);
void code_signature_validity(CodeFrame& frame);
void code_paint_signature(CodeFrame& frame);
void code_hover(CodeFrame& frame);
void code_paint_hover(CodeFrame& frame);
// Queues a language request unless an equal one waits in the document.
void code_ask(CodeFrame& frame, workbench::documents::Ask ask, bool unique = true);
// Opens a layer of tooltip order over `rect` and gives its draw list.
ImDrawList* begin_popup_layer(const char* name, const ImRect& rect);
void end_popup_layer();
class PopupText;
// A text popup over `rect` in a layer of its own: the popups' ground and
// border, and the text laid out from `text_at`.
void paint_text_popup(CodeFrame& frame, const char* layer, const ImRect& rect,
                      const PopupText& text, ImVec2 text_at);

// The spans of the lines [first, end), from the cache while still valid.
const std::vector<vem::editor::syntax::Span>& cached_highlights(
    HlCache& cache, workbench::documents::OpenDocument& open, std::size_t first, std::size_t end);

// The line-comment token and the block-comment tokens of a language.
std::string_view line_comment_of(const std::optional<vem::editor::syntax::Language>& language);
std::pair<std::string_view, std::string_view> block_comment_of(
    const std::optional<vem::editor::syntax::Language>& language);

}  // namespace vem::ui::editor
