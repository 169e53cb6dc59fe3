#pragma once

// One frame of the code editor widget as its parts (keys, mouse, menu,
// painting, gutter, bars, overlays) share it. Internal to the widget.

#include <cstddef>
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

  ViewState& state() { return view.state_; }
  Drag& drag() { return view.drag_; }
  std::optional<Drop>& drop() { return view.drop_; }
  std::optional<SelectionSnapshot>& snapshot() { return view.snapshot_; }
  TrackMarks& track() { return view.track_; }
  HlCache& highlights() { return view.highlights_; }
  HlCache& minimap_highlights() { return view.minimap_highlights_; }
  CodeEditorView::MinimapPicture& minimap() { return view.minimap_; }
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

// The spans of the lines [first, end), from the cache while still valid.
const std::vector<vem::editor::syntax::Span>& cached_highlights(
    HlCache& cache, workbench::documents::OpenDocument& open, std::size_t first, std::size_t end);

// The line-comment token and the block-comment tokens of a language.
std::string_view line_comment_of(const std::optional<vem::editor::syntax::Language>& language);
std::pair<std::string_view, std::string_view> block_comment_of(
    const std::optional<vem::editor::syntax::Language>& language);

}  // namespace vem::ui::editor
