#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "ui/editor/code_editor_frame.h"

namespace vem::ui::editor {
namespace {

using vem::editor::changes::ChangeKind;
using vem::editor::changes::LineChange;

bool change_covers(const LineChange& change, std::size_t line) {
  if (change.kind == ChangeKind::Deleted) return change.lines.start == line;
  return change.lines.start <= line && line < change.lines.end;
}

void bookmark_ribbon(ImDrawList* draw, float cx, float y, float h, float w, ImU32 colour) {
  const float width = std::min(std::max(0.88f * w, 5.0f), 9.0f);
  const float top = y + 0.18f * h;
  const float bottom = y + 0.82f * h;
  const float notch = bottom - width * 0.5f;
  const ImVec2 points[] = {ImVec2(cx - width / 2, top), ImVec2(cx + width / 2, top),
                           ImVec2(cx + width / 2, bottom), ImVec2(cx, notch),
                           ImVec2(cx - width / 2, bottom)};
  draw->AddConcavePolyFilled(points, 5, colour);
}

void fold_chevron(ImDrawList* draw, ImVec2 centre, float size, bool down, ImU32 colour) {
  const float s = size * 0.5f;
  if (down) {
    draw->AddLine(ImVec2(centre.x - s, centre.y - s * 0.5f), ImVec2(centre.x, centre.y + s * 0.5f),
                  colour, 1.2f);
    draw->AddLine(ImVec2(centre.x, centre.y + s * 0.5f), ImVec2(centre.x + s, centre.y - s * 0.5f),
                  colour, 1.2f);
  } else {
    draw->AddLine(ImVec2(centre.x - s * 0.5f, centre.y - s), ImVec2(centre.x + s * 0.5f, centre.y),
                  colour, 1.2f);
    draw->AddLine(ImVec2(centre.x + s * 0.5f, centre.y), ImVec2(centre.x - s * 0.5f, centre.y + s),
                  colour, 1.2f);
  }
}

}  // namespace

const LineChange* GutterMarks::change(const std::vector<LineChange>& changes, std::size_t line) {
  auto it = std::partition_point(changes.begin(), changes.end(),
                                 [&](const LineChange& c) { return c.lines.start < line; });
  // The change found and its neighbours: a deletion shares its line with the
  // change after it, and the change before may run over the line.
  const auto base = static_cast<std::ptrdiff_t>(it - changes.begin());
  for (std::ptrdiff_t i = base - 2; i <= base + 1; ++i) {
    if (i < 0 || i >= static_cast<std::ptrdiff_t>(changes.size())) continue;
    if (change_covers(changes[static_cast<std::size_t>(i)], line))
      return &changes[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

void code_paint_gutter_row(CodeFrame& f, const VRow& row) {
  const float w = f.g.char_width;
  const float h = f.g.row_height;
  const float t = f.g.text_left;
  const float gl = t - f.g.gutter_width;
  const float y = std::round(row.y);
  const std::size_t line = row.line;
  const GutterMarks& marks = f.in.marks;
  ImDrawList* draw = f.draw;

  if (std::binary_search(marks.bookmarks.begin(), marks.bookmarks.end(), line)) {
    bookmark_ribbon(draw, gl + 0.8f * w, y, h, w, f.colour(37));
  }
  if (const LineChange* change = GutterMarks::change(marks.changes, line)) {
    const float bar = t - 2.45f * w;
    const float bar_width = std::max(0.35f * w, 3.0f);
    if (change->kind == ChangeKind::Deleted) {
      const float base = std::max(0.3f * h, 4.0f);
      draw->AddTriangleFilled(ImVec2(bar, y - base / 2), ImVec2(bar, y + base / 2),
                              ImVec2(bar + base, y), f.colour(kSecondList + 10));
    } else {
      const std::size_t colour = change->kind == ChangeKind::Added ? 9 : 8;
      draw->AddRectFilled(ImVec2(bar, y), ImVec2(bar + bar_width, y + h),
                          f.colour(kSecondList + colour));
    }
  }
  const float zone_end = std::max(t - 2.45f * w - 2.0f, gl + 1.6f * w);
  if (std::binary_search(marks.breakpoints.begin(), marks.breakpoints.end(), line)) {
    const float r = std::min(std::max(0.32f * h, 3.5f), 6.5f);
    draw->AddCircleFilled(ImVec2(zone_end - r - 1.0f, y + h / 2), r, f.colour(40));
  } else {
    const std::string number = std::to_string(line + 1);
    const float size = f.in.options.font_size * 0.9f;
    const ImVec2 extent = f.font->CalcTextSizeA(size, FLT_MAX, 0.0f, number.c_str());
    const bool current = f.doc.line_col(f.doc.selection.primary().head).first == line;
    draw->AddText(f.font, size, ImVec2(t - 2.8f * w - extent.x, y + std::round((h - extent.y) / 2)),
                  f.colour(current ? 75 : 74), number.c_str());
  }
  if (marks.execution_line && *marks.execution_line == line) {
    const float x0 = gl + 1.6f * w;
    const float x1 = zone_end;
    const float mid = y + h / 2;
    const float half = h * 0.25f;
    const ImVec2 arrow[] = {ImVec2(x0, mid - half * 0.5f), ImVec2(x1 - half, mid - half * 0.5f),
                            ImVec2(x1 - half, mid - half), ImVec2(x1, mid),
                            ImVec2(x1 - half, mid + half), ImVec2(x1 - half, mid + half * 0.5f),
                            ImVec2(x0, mid + half * 0.5f)};
    draw->AddConcavePolyFilled(arrow, 7, f.colour(39));
  }
  const bool collapsed = f.source.folds.collapsed_at(line).has_value();
  const ImVec2 chevron_centre(t - 0.95f * w, y + h / 2);
  const float chevron_size = std::min(1.2f * w, h * 0.5f);
  if (collapsed) {
    fold_chevron(draw, chevron_centre, chevron_size, false, f.colour(75));
    const float width = static_cast<float>(f.source.cache.line(f.doc, line).width);
    const auto x0 = static_cast<float>(row.x + (width + 1.0f) * w);
    const ImVec2 box_min(x0, y + 2.0f);
    const ImVec2 box_max(x0 + 3.0f * w, y + h - 2.0f);
    draw->PushClipRect(ImVec2(t, f.g.top), ImVec2(f.g.right, f.g.bottom), true);
    draw->AddRectFilled(box_min, box_max, f.colour(17), 2.0f);
    const float size = f.in.options.font_size * 0.92f;
    const ImVec2 extent = f.font->CalcTextSizeA(size, FLT_MAX, 0.0f, "\u2026");
    draw->AddText(
        f.font, size,
        ImVec2((box_min.x + box_max.x - extent.x) / 2, (box_min.y + box_max.y - extent.y) / 2),
        f.colour(34), "\u2026");
    draw->PopClipRect();
  } else if (f.gutter_hovered && f.open.can_fold(line)) {
    fold_chevron(draw, chevron_centre, chevron_size, true, f.colour(75));
  }
}

}  // namespace vem::ui::editor
