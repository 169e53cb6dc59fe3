#include <algorithm>
#include <cmath>

#include "editor/text/url.h"
#include "ui/editor/code_editor_frame.h"

namespace vem::ui::editor {
namespace {

// Pointer travel before a press inside the selection becomes a drag.
constexpr float kMoveDragStart = 4.0f;

void take_editor_focus(CodeFrame& f) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImGui::FocusWindow(window);
  ImGui::SetFocusID(f.id, window);
  f.focused = true;
}

// The row under a point: the first whose bottom is below it, else the last.
const VRow* editor_row_under(const CodeFrame& f, float y) {
  if (f.rows.empty()) return nullptr;
  for (const VRow& row : f.rows) {
    if (row.y + f.g.row_height > y) return &row;
  }
  return &f.rows.back();
}

std::size_t editor_column_under(const CodeFrame& f, const VRow& row, float x) {
  const double c = std::round((x - row.x) / f.g.char_width);
  return c > 0 ? static_cast<std::size_t>(c) : 0;
}

// A press in the gutter; true when a zone's action applied.
bool gutter_press(CodeFrame& f, ImVec2 p) {
  const VRow* row = nullptr;
  for (const VRow& r : f.rows) {
    if (p.y >= r.y && p.y < r.y + f.g.row_height) {
      row = &r;
      break;
    }
  }
  if (row == nullptr) return false;
  const std::size_t line = row->line;
  const float w = f.g.char_width;
  const float t = f.g.text_left;
  const float gl = t - f.g.gutter_width;
  // The placeholder box after a collapsed header line.
  if (f.source.folds.collapsed_at(line)) {
    const float width = static_cast<float>(f.source.cache.line(f.doc, line).width);
    const auto x0 = static_cast<float>(row->x + (width + 1.0f) * w);
    if (p.x >= x0 && p.x < x0 + 3.0f * w && p.y >= row->y + 2.0f &&
        p.y <= row->y + f.g.row_height - 2.0f) {
      f.act(ToggleFold{line});
      return true;
    }
  }
  if (p.x >= t) return false;
  if (p.x >= t - 1.8f * w && p.x <= t - 0.1f * w &&
      (f.source.folds.collapsed_at(line) || f.open.can_fold(line))) {
    f.act(ToggleFold{line});
    return true;
  }
  if (p.x >= gl && p.x < gl + 1.6f * w) {
    f.act(ToggleBookmark{line});
    return true;
  }
  if (p.x >= gl + 1.6f * w && p.x < t - 2.45f * w - 2.0f) {
    if (f.in.deleted_in_worktree) return false;
    f.out.breakpoint_toggles.emplace_back(f.open.path, line);
    f.out.repaint = true;
    return true;
  }
  const float bar = t - 2.45f * w;
  if (p.x >= bar - 2.0f && p.x <= bar + std::max(0.35f * w, 3.0f) + 2.0f) {
    if (GutterMarks::change(f.in.marks.changes, line) == nullptr) return false;
    f.out.change_popup =
        ChangePopupRequest{f.in.view, line, ImGui::GetIO().MousePos.x, row->y + f.g.row_height};
    return true;
  }
  return false;
}

void text_press(CodeFrame& f, ImVec2 p) {
  const ImGuiIO& io = ImGui::GetIO();
  const bool ctrl = io.KeyCtrl;
  const bool shift = io.KeyShift;
  const bool alt = io.KeyAlt;
  const std::size_t pos = hit(f.source, f.rows, f.g.char_width, f.g.row_height, p);
  const auto& selection = f.doc.selection;
  if (ctrl && !shift && alt) {
    f.act(AddCursor{pos});
  } else if (ctrl && !shift) {
    const auto [line, column] = f.doc.line_col(pos);
    if (auto url = vem::editor::text::url_at(f.source.cache.line(f.doc, line).text, column)) {
      f.act(SetCursor{pos, false});
      f.act(DoOp{EditOp::Seal});
      f.out.open_urls.push_back(std::move(*url));
      f.drag() = std::monostate{};
      return;
    }
    f.act(SetCursor{pos, false});
  } else if (alt && !ctrl) {
    if (shift && !f.g.wrap_columns) {
      if (const VRow* row = editor_row_under(f, p.y)) {
        const std::size_t column = editor_column_under(f, *row, p.x);
        f.act(SelectColumn{row->line, column, row->line, column});
        f.act(DoOp{EditOp::Seal});
        f.drag() = DragColumn{row->line, column};
      }
      return;
    }
    f.act(AddCursor{pos});
  } else if (shift && !ctrl && !alt) {
    f.act(SetCursor{pos, true});
  } else {
    const auto& ranges = selection.ranges();
    if (ranges.size() == 1 && pos >= ranges[0].start() && pos < ranges[0].end()) {
      f.drag() = DragMove{pos, pos, false, p};
      return;
    }
    f.act(SetCursor{pos, false});
  }
  f.act(DoOp{EditOp::Seal});
  f.drag() = DragSelect{};
}

// Scrolls by half of how far the pointer is past the text area.
void overshoot_scroll(CodeFrame& f, ImVec2 mouse, bool horizontal) {
  ImVec2 delta(0, 0);
  if (mouse.y < f.g.top) delta.y = (mouse.y - f.g.top) * 0.5f;
  if (mouse.y > f.g.bottom) delta.y = (mouse.y - f.g.bottom) * 0.5f;
  if (horizontal && !f.g.wrap_columns) {
    if (mouse.x < f.g.text_left && f.state().scroll.x > 0)
      delta.x = (mouse.x - f.g.text_left) * 0.5f;
    if (mouse.x > f.g.right) delta.x = (mouse.x - f.g.right) * 0.5f;
  }
  if (delta.x == 0 && delta.y == 0) return;
  scroll_by(f.state(), f.source, f.g.wrap_columns, delta, f.g.row_height);
  f.rows = layout_rows(f.state(), f.source, f.g);
  f.out.repaint = true;
}

void follow_drag(CodeFrame& f) {
  const ImGuiIO& io = ImGui::GetIO();
  if (!ImGui::IsMousePosValid(&io.MousePos)) return;
  const ImVec2 mouse = io.MousePos;
  const bool down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
  Drag& drag = f.drag();
  if (auto* column = std::get_if<DragColumn>(&drag)) {
    if (!down) {
      drag = std::monostate{};
      return;
    }
    if (const VRow* row = editor_row_under(f, mouse.y)) {
      f.act(SelectColumn{column->line, column->column, row->line,
                         editor_column_under(f, *row, mouse.x)});
    }
  } else if (auto* move = std::get_if<DragMove>(&drag)) {
    if (!down) {
      const auto& range = f.doc.selection.primary();
      if (move->started && (move->position < range.start() || move->position > range.end())) {
        f.drop() = Drop{f.in.view,   f.doc.edit_count, range.start(),
                        range.end(), move->position,   io.KeyCtrl};
        f.out.repaint = true;
      } else if (!move->started) {
        f.act(SetCursor{move->press, false});
        f.act(DoOp{EditOp::Seal});
      }
      drag = std::monostate{};
      return;
    }
    const float dx = mouse.x - move->origin.x;
    const float dy = mouse.y - move->origin.y;
    if (!move->started && dx * dx + dy * dy > kMoveDragStart * kMoveDragStart) move->started = true;
    if (move->started) {
      overshoot_scroll(f, mouse, false);
      move->position = hit(f.source, f.rows, f.g.char_width, f.g.row_height, mouse);
      ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    }
  } else if (std::holds_alternative<DragSelect>(drag)) {
    if (!down) {
      drag = std::monostate{};
      return;
    }
    overshoot_scroll(f, mouse, true);
    const std::size_t pos = hit(f.source, f.rows, f.g.char_width, f.g.row_height, mouse);
    if (pos != f.doc.selection.primary().head) f.act(SetCursor{pos, true});
  }
}

}  // namespace

void code_mouse(CodeFrame& f) {
  const ImGuiIO& io = ImGui::GetIO();
  // The press's own actions apply after the pass: a drag follows from the next frame.
  bool pressed = false;
  if (f.hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    const ImVec2 p = io.MouseClickedPos[0];
    pressed = true;
    if (p.y >= f.widget.Min.y && p.y < f.widget.Max.y && p.x < f.widget.Max.x) {
      take_editor_focus(f);
      if (gutter_press(f, p)) {
        f.drag() = std::monostate{};
      } else if (code_completion_press(f, p) || code_lens_press(f, p)) {
        f.drag() = std::monostate{};
      } else {
        text_press(f, p);
      }
    }
  }
  if (!pressed) follow_drag(f);
  // A release after the pointer travelled ends a drag, not a click.
  const float travel = io.MouseDragMaxDistanceSqr[0];
  const float threshold = io.MouseDragThreshold * io.MouseDragThreshold;
  if (f.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Left) && travel < threshold) {
    const int clicks = io.MouseClickedLastCount[0];
    const std::size_t head = f.doc.selection.primary().head;
    if (clicks >= 3) {
      f.act(SelectLineAt{head});
      f.drag() = std::monostate{};
    } else if (clicks == 2) {
      f.act(SelectWordAt{head});
      f.drag() = std::monostate{};
    }
  }
  if (f.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Middle) && !f.in.deleted_in_worktree) {
    const std::size_t pos = hit(f.source, f.rows, f.g.char_width, f.g.row_height, io.MousePos);
    f.act(SetCursor{pos, false});
    take_editor_focus(f);
    f.out.paste_primary = true;
    f.out.repaint = true;
  }
  if (f.hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
    const std::size_t pos = hit(f.source, f.rows, f.g.char_width, f.g.row_height, io.MousePos);
    const auto& ranges = f.doc.selection.ranges();
    const bool inside = std::any_of(ranges.begin(), ranges.end(), [&](const auto& range) {
      return !range.empty() && pos >= range.start() && pos <= range.end();
    });
    if (!inside) {
      f.act(SetCursor{pos, false});
      f.act(DoOp{EditOp::Seal});
    }
    take_editor_focus(f);
    ImGui::OpenPopup(f.id);
  }
}

}  // namespace vem::ui::editor
