#include "ui/editor/code_editor_view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "ui/editor/code_editor_frame.h"
#include "ui/shell/family_fonts.h"

namespace vem::ui::editor {
namespace {

// Points scrolled by one step of the mouse wheel, in rows.
constexpr float kWheelRows = 3.0f;

SelectionSnapshot snapshot_of(const workbench::documents::OpenDocument& open) {
  SelectionSnapshot snap;
  snap.document = open.id;
  snap.version = open.doc.edit_count;
  for (const auto& range : open.doc.selection.ranges())
    snap.ranges.emplace_back(range.anchor, range.head);
  snap.primary = open.doc.selection.primary_index();
  return snap;
}

void code_wheel(CodeFrame& f) {
  ImGuiIO& io = ImGui::GetIO();
  const float wx = io.MouseWheelH;
  const float wy = io.MouseWheel;
  io.MouseWheel = 0;
  io.MouseWheelH = 0;
  if (wx == 0 && wy == 0) return;
  ImVec2 delta(wx, wy);
  if (io.KeyShift && wx == 0) delta = ImVec2(wy, 0);
  const float step = kWheelRows * f.g.row_height;
  scroll_by(f.state(), f.source, f.g.wrap_columns, ImVec2(-delta.x * step, -delta.y * step),
            f.g.row_height);
}

// Publishes a selection that changed without an edit as the primary selection.
void publish_selection(CodeFrame& f) {
  if (std::holds_alternative<DragSelect>(f.drag()) ||
      std::holds_alternative<DragColumn>(f.drag())) {
    return;
  }
  const SelectionSnapshot now = snapshot_of(f.open);
  std::optional<SelectionSnapshot>& last = f.snapshot();
  if (last && *last == now) return;
  if (last && last->document == now.document && last->version == now.version) {
    std::string text = f.doc.selected_text();
    if (!text.empty()) {
      f.out.primary_selection = std::move(text);
      f.out.repaint = true;
    }
  }
  last = now;
}

}  // namespace

void CodeEditorView::draw(const ImRect& body, workbench::documents::OpenDocument& document,
                          const CodeEditorInput& input, const ThemeColours& theme,
                          CodeEditorOutput& out) {
  const vem::editor::document::Document& doc = document.doc;
  lines_.follow(document.id, doc);
  ImFont* font = shell::family_font(shell::kEditorFamily);
  const float font_size = input.options.font_size;
  const float char_width =
      font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM").x / 32.0f;

  const RowSource source{doc, document.folds, lines_};
  CodeFrame f{*this,
              document,
              doc,
              input,
              theme,
              out,
              source,
              code_geometry(body.Min, body.Max, input.options, char_width, source, state_.widest),
              ImGui::GetWindowDrawList(),
              font,
              0,
              body,
              ImRect(),
              false,
              false,
              false,
              false,
              {},
              std::nullopt,
              {}};

  ImGuiWindow* window = ImGui::GetCurrentWindow();
  f.id = window->GetID(fmt::format("code-editor-{}", input.group).c_str());
  f.widget = ImRect(body.Min, ImVec2(f.g.right, f.g.bottom));
  f.widget.ClipWith(ImRect(f.draw->GetClipRectMin(), f.draw->GetClipRectMax()));
  ImGui::SetCursorScreenPos(body.Min);
  ImGui::ItemSize(body.GetSize());
  ImGui::ItemAdd(f.widget, f.id, nullptr, ImGuiItemFlags_NoNav);
  f.hovered = ImGui::ItemHoverable(f.widget, f.id, ImGuiItemFlags_None);
  if (f.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
  ImGuiContext& g = *GImGui;
  if (focus_requested_) {
    ImGui::FocusWindow(window);
    ImGui::SetFocusID(f.id, window);
    focus_requested_ = false;
  }
  f.focused = g.NavId == f.id && g.NavWindow == window;
  f.gutter_hovered = f.hovered && ImGui::GetIO().MousePos.x < f.g.text_left;
  if (f.focused) {
    for (ImGuiKey key : {ImGuiKey_Tab, ImGuiKey_LeftArrow, ImGuiKey_RightArrow, ImGuiKey_UpArrow,
                         ImGuiKey_DownArrow, ImGuiKey_Escape, ImGuiKey_PageUp, ImGuiKey_PageDown,
                         ImGuiKey_Home, ImGuiKey_End, ImGuiKey_Enter, ImGuiKey_Space}) {
      ImGui::SetKeyOwner(key, f.id);
    }
    g.PlatformImeData.WantTextInput = true;
  }

  // A selection dropped in the last frame lands first.
  if (drop_) {
    if (drop_->view == input.view) {
      f.act(DropText{drop_->version, drop_->start, drop_->end, drop_->position, drop_->copy});
      state_.reveal_next = true;
    }
    drop_.reset();
  }
  code_completion_click(f);
  if (!f.focused && document.completion_popup() != nullptr) f.act(DoOp{EditOp::CloseCompletion});

  if (f.focused) code_keyboard(f);
  if (!document.folds.regions().empty()) {
    f.act(SettleFolds{workbench::documents::SettleMode::Up});
  }

  state_.reveal = state_.reveal || state_.reveal_next || f.acted;
  state_.reveal_next = f.acted;
  normalise_wrap(state_, f.source, f.g);
  if (f.hovered) code_wheel(f);
  f.rows = layout_rows(state_, f.source, f.g);
  code_completion_geometry(f);
  code_mouse(f);
  code_context_menu(f);

  if (document.scroll_to) {
    f.act(DoOp{EditOp::TakeScrollRequest});
    if (document.reveal) f.act(DoOp{EditOp::TakeReveal});
    scroll_to_line(state_, f.source, f.g, *document.scroll_to);
    state_.reveal = false;
  }
  bool reveal = state_.reveal;
  if (document.reveal && !document.scroll_to) {
    f.act(DoOp{EditOp::TakeReveal});
    reveal = true;
  }
  state_.reveal = false;
  const std::size_t first = reveal_and_clamp(state_, f.source, f.g, reveal);
  f.rows = layout_rows(state_, f.source, f.g);
  out.visible_lines =
      f.rows.empty() || f.rows.back().line + 1 < first ? 0 : f.rows.back().line + 1 - first;
  if (first != document.top_line) f.act(PublishTop{first});
  publish_selection(f);
  code_completion_geometry(f);
  code_signature_validity(f);
  code_hover(f);

  f.draw->AddRectFilled(body.Min, body.Max, f.colour(72));
  code_paint_rows(f);
  code_drop_caret(f);
  code_scroll_bars(f);
  code_minimap(f);
  code_paint_hover(f);
  code_paint_signature(f);
  code_paint_completion(f);
  code_composition(f);

  out.focused = f.focused;
  rows_ = std::move(f.rows);
  geometry_ = f.g;
}

}  // namespace vem::ui::editor
