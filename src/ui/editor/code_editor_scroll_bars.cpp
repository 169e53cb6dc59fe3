#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/editor/code_editor_frame.h"

namespace vem::ui::editor {
namespace {

using workbench::documents::Severity;

constexpr float kMinBarThumb = 20.0f;
constexpr std::size_t kMaxChangeMarks = 5000;
constexpr std::size_t kMaxDiagnosticMarks = 2000;

struct BarThumb {
  float start = 0;
  float length = 0;
  float travel = 0;
};

BarThumb bar_thumb(float view, double content, float track_start, double scroll,
                   double max_scroll) {
  BarThumb t;
  t.length = std::min(std::max(static_cast<float>(view / content * view), kMinBarThumb), view);
  t.travel = view - t.length;
  t.start =
      track_start + (max_scroll > 0 ? static_cast<float>(t.travel * scroll / max_scroll) : 0.0f);
  return t;
}

// One bar: press, jump, drag and painting; `vertical` picks the axis.
void editor_scroll_bar(CodeFrame& f, bool vertical, double max_scroll) {
  ViewState& state = f.state();
  const CodeGeometry& g = f.g;
  const ImRect bar = vertical ? ImRect(g.right, g.top, g.right + kBarSize, g.bottom)
                              : ImRect(g.text_left, g.bottom, g.right, g.bottom + kBarSize);
  const ImGuiID id = ImGui::GetCurrentWindow()->GetID(
      fmt::format("{}-{}", vertical ? "editor-vscroll" : "editor-hscroll", f.in.group).c_str());
  ImGui::ItemAdd(bar, id, nullptr, ImGuiItemFlags_NoNav);
  const bool hovered = ImGui::ItemHoverable(bar, id, ImGuiItemFlags_None);
  double& scroll = vertical ? state.scroll.y : state.scroll.x;
  const float view = vertical ? g.view_height : g.view_width;
  const double content = vertical ? g.content_height : g.content_width;
  const float track = vertical ? g.top : g.text_left;
  BarThumb thumb = bar_thumb(view, content, track, scroll, max_scroll);
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const float along = vertical ? mouse.y : mouse.x;
  if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    const float press =
        vertical ? ImGui::GetIO().MouseClickedPos[0].y : ImGui::GetIO().MouseClickedPos[0].x;
    if (press < thumb.start || press > thumb.start + thumb.length) {
      const double ratio =
          thumb.travel > 0
              ? std::clamp(static_cast<double>((press - track - thumb.length / 2) / thumb.travel),
                           0.0, 1.0)
              : 0.0;
      scroll = ratio * max_scroll;
    }
    if (vertical) {
      f.drag() = DragVScroll{scroll, press};
    } else {
      f.drag() = DragHScroll{scroll, press};
    }
  }
  bool dragging = false;
  if (vertical) {
    if (const auto* d = std::get_if<DragVScroll>(&f.drag())) {
      dragging = true;
      if (ImGui::IsMousePosValid(&mouse)) {
        scroll =
            std::clamp(d->scroll + (along - d->press) * max_scroll / std::max(thumb.travel, 1.0f),
                       0.0, max_scroll);
      }
    }
  } else if (const auto* d = std::get_if<DragHScroll>(&f.drag())) {
    dragging = true;
    if (ImGui::IsMousePosValid(&mouse)) {
      scroll =
          std::clamp(d->scroll + (along - d->press) * max_scroll / std::max(thumb.travel, 1.0f),
                     0.0, max_scroll);
    }
  }
  if (dragging) f.out.repaint = true;
  thumb = bar_thumb(view, content, track, scroll, max_scroll);
  const ImU32 colour = f.colour(hovered || dragging ? 97 : 96);
  if (vertical) {
    f.draw->AddRectFilled(ImVec2(g.right + 1, thumb.start),
                          ImVec2(g.right + 9, thumb.start + thumb.length), colour, 2.0f);
  } else {
    f.draw->AddRectFilled(ImVec2(thumb.start, g.bottom + 1),
                          ImVec2(thumb.start + thumb.length, g.bottom + 9), colour, 2.0f);
  }
}

void paint_track_marks(CodeFrame& f) {
  const CodeGeometry& g = f.g;
  const auto rows = static_cast<float>(std::max((g.content_height - kTopPad) / g.row_height, 1.0));
  const auto& folds = f.source.folds;
  const std::size_t last_line = g.line_count - 1;
  const auto y_of_row = [&](float r, float h) {
    return std::min(std::max(g.top + r / rows * g.view_height, g.top), g.bottom - h);
  };
  const auto y_of_line = [&](std::size_t line, float h) {
    return y_of_row(static_cast<float>(folds.row_of(std::min(line, last_line))), h);
  };
  const auto mark = [&](float x0, float x1, float y, float h, ImU32 colour) {
    f.draw->AddRectFilled(ImVec2(g.right + x0, y), ImVec2(g.right + x1, y + h), colour);
  };
  f.draw->PushClipRect(ImVec2(g.right, g.top), ImVec2(g.right + kBarSize, g.bottom), true);

  // Find matches, merged per pixel row, recomputed when the matches change.
  const FindMarks& find = f.in.find;
  TrackMarks& cache = f.track();
  const std::size_t first = find.matches.empty() ? 0 : find.matches.front().start;
  if (!cache.filled || cache.document != f.open.id || cache.generation != f.open.generation ||
      cache.first != first || cache.count != find.matches.size() ||
      cache.rows != static_cast<std::size_t>(rows)) {
    cache = TrackMarks{f.open.id,
                       f.open.generation,
                       first,
                       find.matches.size(),
                       static_cast<std::size_t>(rows),
                       true,
                       {}};
    const float height = std::max(g.view_height, 1.0f);
    std::optional<long> last_pixel;
    for (const auto& match : find.matches) {
      const std::size_t pos = std::min(match.start, f.doc.len_chars());
      const float fraction = static_cast<float>(folds.row_of(f.doc.text.char_to_line(pos))) / rows;
      const long pixel = static_cast<long>(std::floor(fraction * height));
      if (last_pixel && *last_pixel == pixel) continue;
      last_pixel = pixel;
      cache.fractions.push_back(fraction);
    }
  }
  for (const float fraction : cache.fractions) {
    mark(2, 8, y_of_row(fraction * rows, 2), 2, f.colour(93));
  }
  if (find.current && *find.current < find.matches.size()) {
    const std::size_t pos = std::min(find.matches[*find.current].start, f.doc.len_chars());
    mark(2, 8, y_of_line(f.doc.text.char_to_line(pos), 3), 3, f.colour(94));
  }
  std::size_t changes = 0;
  for (const auto& change : f.in.marks.changes) {
    if (++changes > kMaxChangeMarks) break;
    const std::size_t colour = change.kind == vem::editor::changes::ChangeKind::Added      ? 9
                               : change.kind == vem::editor::changes::ChangeKind::Modified ? 8
                                                                                           : 10;
    mark(0, 2, y_of_line(change.lines.start, 2), 2, f.colour(kSecondList + colour));
  }
  for (const std::size_t line : f.in.marks.bookmarks) {
    mark(7, 10, y_of_line(line, 2), 2, f.colour(37));
  }
  const auto& diagnostics = f.open.lang.diagnostics;
  for (const bool errors : {false, true}) {
    std::size_t seen = 0;
    for (const auto& diag : diagnostics) {
      if (++seen > kMaxDiagnosticMarks) break;
      if (diag.severity == Severity::Hint || (diag.severity == Severity::Error) != errors) continue;
      const std::size_t pos =
          f.doc.text.byte_to_char(std::min<std::uint64_t>(diag.start, f.doc.text.len_bytes()));
      const std::size_t colour = 18 + static_cast<std::size_t>(diag.severity);
      mark(2, 8, y_of_line(f.doc.text.char_to_line(pos), 2), 2, f.colour(kSecondList + colour));
    }
  }
  mark(2, 8, y_of_line(f.doc.line_col(f.doc.selection.primary().head).first, 2), 2, f.colour(95));
  f.draw->PopClipRect();
}

}  // namespace

void code_scroll_bars(CodeFrame& f) {
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Left) && !ImGui::IsMouseDown(ImGuiMouseButton_Right) &&
      (std::holds_alternative<DragVScroll>(f.drag()) ||
       std::holds_alternative<DragHScroll>(f.drag()))) {
    f.drag() = std::monostate{};
  }
  const ViewState& state = f.state();
  if (state.max_scroll_y > 0) editor_scroll_bar(f, true, state.max_scroll_y);
  const double max_x = std::max(f.g.content_width - f.g.view_width, 0.0);
  if (!f.g.wrap_columns && max_x > 0) editor_scroll_bar(f, false, max_x);
  paint_track_marks(f);
}

}  // namespace vem::ui::editor
