#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "editor/brackets/matching_bracket.h"
#include "ui/editor/code_editor_frame.h"
#include "ui/editor/code_editor_walk.h"
#include "ui/shell/family_fonts.h"

namespace vem::ui::editor {
namespace {

using vem::editor::syntax::HighlightKind;
using vem::editor::syntax::Span;

constexpr std::size_t kEditorTextColour = 73;
constexpr float kPastEnd = 0.6f;  // columns a mark reaches past a line's end

// What painting one row needs of its line.
struct RowLine {
  const LineLayout& layout;
  std::size_t start = 0;  // the line's first char in the document
  const VRow& row;
  std::size_t first_col = 0;  // the columns the row shows
  std::size_t end_col = 0;
};

// Paints the columns [a, b) of the row, or up to b + extra.
void mark_columns(CodeFrame& f, const RowLine& rl, float a, float b, ImU32 colour,
                  float inset = 0) {
  const float lo = std::max(a, static_cast<float>(rl.row.start_col));
  const float hi = rl.row.next_col ? std::min(b, static_cast<float>(*rl.row.next_col)) : b;
  if (hi <= lo) return;
  const float w = f.g.char_width;
  f.draw->AddRectFilled(
      ImVec2(static_cast<float>(rl.row.x + lo * w), rl.row.y + inset),
      ImVec2(static_cast<float>(rl.row.x + hi * w), rl.row.y + f.g.row_height - inset), colour);
}

// Paints the chars [s, e) of the document where they meet the row's line.
void mark_chars(CodeFrame& f, const RowLine& rl, std::size_t s, std::size_t e, ImU32 colour,
                bool extend_past_end) {
  const std::size_t ls = rl.start;
  const std::size_t le = ls + rl.layout.chars;
  if (s > le || e <= ls) return;
  if (e == ls && !extend_past_end) return;
  const std::size_t tab = f.source.cache.tab_width();
  const std::size_t a = std::max(s, ls) - ls;
  const std::size_t b = std::min(e, le) - ls;
  const float ca = static_cast<float>(rl.layout.at_char(a, tab).column);
  float cb = static_cast<float>(rl.layout.at_char(b, tab).column);
  if (extend_past_end && e > le) cb += kPastEnd;
  mark_columns(f, rl, ca, cb, colour);
}

void paint_row_marks(CodeFrame& f, const RowLine& rl,
                     const std::optional<vem::editor::brackets::BracketPair>& brackets) {
  const std::size_t ls = rl.start;
  const std::size_t le = ls + rl.layout.chars;
  const std::size_t tab = f.source.cache.tab_width();
  if (f.open.external_change) {
    for (const auto& range : f.open.external_change->added) {
      mark_chars(f, rl, range.start, range.end, f.colour(88), false);
    }
  }
  if (brackets) {
    for (const std::size_t pos : {brackets->open, brackets->close}) {
      if (pos < ls || pos >= le) continue;
      const LinePoint at = rl.layout.at_char(pos - ls, tab);
      const LinePoint next = rl.layout.at_char(pos - ls + 1, tab);
      const float ca = static_cast<float>(at.column);
      const float cb = std::max(static_cast<float>(next.column), ca + 1.0f);
      mark_columns(f, rl, ca, cb, f.colour(84), 1.0f);
    }
  }
  if (const workbench::compare::SideMarks* marks = f.in.options.compare_marks) {
    const std::size_t line = rl.row.line;
    for (const vem::editor::diff::Range& word : marks->words_of(line)) {
      mark_chars(f, rl, ls + word.start, ls + word.end, f.colour(91), false);
    }
  }
  const FindMarks& find = f.in.find;
  if (find.scope) mark_chars(f, rl, find.scope->start, find.scope->end, f.colour(80), true);
  auto it = std::partition_point(find.matches.begin(), find.matches.end(),
                                 [&](const auto& m) { return m.end <= ls; });
  for (; it != find.matches.end() && it->start <= le; ++it) {
    const auto index = static_cast<std::size_t>(it - find.matches.begin());
    const bool current = find.current && *find.current == index;
    mark_chars(f, rl, it->start, it->end, f.colour(current ? 83 : 82), false);
  }
  const ImU32 selection = f.colour(f.focused ? 78 : 79);
  for (const auto& range : f.doc.selection.ranges()) {
    if (range.empty()) continue;
    mark_chars(f, rl, range.start(), range.end(), selection, true);
  }
}

bool italic_kind(HighlightKind kind) {
  return kind == HighlightKind::Comment || kind == HighlightKind::Emphasis;
}

// Paints the columns [first_col, end_col) of the line's text; returns the
// column reached.
std::size_t paint_line(CodeFrame& f, const RowLine& rl, const std::vector<Span>& spans,
                       float text_y) {
  const std::size_t tab = f.source.cache.tab_width();
  const std::string& text = rl.layout.text;
  const LinePoint from = rl.layout.at_column(rl.first_col, tab);
  ImFont* italic = shell::family_font(shell::kMonoItalic);
  auto span = std::partition_point(spans.begin(), spans.end(),
                                   [&](const Span& s) { return s.end <= rl.start + from.chars; });
  // The run being gathered.
  std::size_t run_byte = 0, run_len = 0, run_col = 0;
  ImU32 run_colour = 0;
  bool run_italic = false;
  bool run_blank = true;
  const auto flush = [&]() {
    if (run_len > 0 && !run_blank) {
      const auto x = static_cast<float>(rl.row.x + static_cast<double>(run_col) * f.g.char_width);
      f.draw->AddText(run_italic ? italic : f.font, f.in.options.font_size, ImVec2(x, text_y),
                      run_colour, text.data() + run_byte, text.data() + run_byte + run_len);
    }
    run_len = 0;
    run_blank = true;
  };
  const LinePoint end =
      walk_line(text, from, tab, [&](const LinePoint& at, std::string_view g, std::size_t width) {
        if (at.column >= rl.end_col) return false;
        const std::size_t pos = rl.start + at.chars;
        while (span != spans.end() && span->end <= pos)
          ++span;
        const bool covered = span != spans.end() && span->start <= pos;
        const ImU32 colour = covered ? f.colour(106 + static_cast<std::size_t>(span->kind))
                                     : f.colour(kEditorTextColour);
        const bool is_italic = covered && italic_kind(span->kind);
        const unsigned char c = static_cast<unsigned char>(g[0]);
        if (c == '\t') {
          flush();
          return true;
        }
        if (g.size() == 1 && c < 0x20) {
          flush();
          const auto x =
              static_cast<float>(rl.row.x + static_cast<double>(at.column) * f.g.char_width);
          f.draw->AddText(f.font, f.in.options.font_size, ImVec2(x, text_y), colour, "\u00b7");
          return true;
        }
        const bool ascii = g.size() == 1;
        if (run_len > 0 && (colour != run_colour || is_italic != run_italic || !ascii)) flush();
        if (run_len == 0) {
          run_byte = at.byte;
          run_col = at.column;
          run_colour = colour;
          run_italic = is_italic;
        }
        run_len += g.size();
        if (c != ' ') run_blank = false;
        // A wide or combined grapheme is its own run, so the next one starts on
        // its column whatever the font's advance.
        if (!ascii) flush();
        (void)width;
        return true;
      });
  flush();
  return end.column;
}

void paint_carets(CodeFrame& f, const RowLine& rl) {
  if (!f.focused) return;
  const std::size_t tab = f.source.cache.tab_width();
  const std::size_t le = rl.start + rl.layout.chars;
  for (const auto& range : f.doc.selection.ranges()) {
    if (range.head < rl.start || range.head > le) continue;
    const std::size_t col = rl.layout.at_char(range.head - rl.start, tab).column;
    if (col < rl.row.start_col || (rl.row.next_col && col >= *rl.row.next_col && !rl.row.last)) {
      continue;
    }
    const auto x =
        static_cast<float>(std::round(static_cast<double>(col) * f.g.char_width + rl.row.x));
    const float y = std::round(rl.row.y);
    f.draw->AddRectFilled(ImVec2(x, y + 1.0f), ImVec2(x + 2.0f, y + f.g.row_height - 1.0f),
                          f.colour(77));
  }
}

}  // namespace

const std::vector<Span>& cached_highlights(HlCache& cache, workbench::documents::OpenDocument& open,
                                           std::size_t first, std::size_t end) {
  if (cache.filled && cache.path == open.path && cache.generation == open.generation &&
      cache.first_line == first && cache.end_line == end) {
    return cache.spans;
  }
  cache.spans = open.highlights(first, end);
  cache.path = open.path;
  cache.generation = open.generation;
  cache.first_line = first;
  cache.end_line = end;
  cache.filled = true;
  return cache.spans;
}

void code_paint_rows(CodeFrame& f) {
  if (f.rows.empty()) return;
  const auto& ranges = f.doc.selection.ranges();
  std::optional<vem::editor::brackets::BracketPair> brackets;
  if (f.focused && ranges.size() == 1) {
    const auto& syntax = f.open.syntax();
    brackets = vem::editor::brackets::matching_bracket(f.doc.text, syntax ? &*syntax : nullptr,
                                                       ranges[0].head);
  }
  std::set<std::size_t> caret_lines;
  for (const auto& range : ranges)
    caret_lines.insert(f.doc.line_col(range.head).first);
  const std::vector<Span>& spans =
      cached_highlights(f.highlights(), f.open, f.rows.front().line, f.rows.back().line + 1);
  const float text_height = f.font->CalcTextSizeA(f.in.options.font_size, FLT_MAX, 0.0f, "M").y;
  const float text_offset = std::round((f.g.row_height - text_height) / 2.0f);
  const std::optional<workbench::documents::ExternalChange>& reload = f.open.external_change;

  // Columns in view without wrap; a wrapped row shows its own segment.
  const double scroll_x = f.state().scroll.x;
  const auto visible_first =
      static_cast<std::size_t>(std::max(scroll_x / f.g.char_width - 1.0, 0.0));
  const auto visible_end =
      static_cast<std::size_t>(std::ceil((scroll_x + f.g.view_width) / f.g.char_width)) + 2;

  const ImVec2 clip_min(f.g.left, f.g.top);
  const ImVec2 clip_max(f.g.right, f.g.bottom);
  f.draw->PushClipRect(clip_min, clip_max, true);
  for (const VRow& row : f.rows) {
    const float bottom = row.y + f.g.row_height;
    const ImVec2 row_min(f.g.left, row.y);
    const ImVec2 row_max(f.g.right, bottom);
    const bool reloaded = reload && row.line >= reload->first_line && row.line <= reload->last_line;
    const workbench::compare::SideMarks* compared = f.in.options.compare_marks;
    if (f.in.marks.execution_line && *f.in.marks.execution_line == row.line) {
      f.draw->AddRectFilled(row_min, row_max, f.colour(86));
    } else if (compared != nullptr && compared->is_changed(row.line)) {
      f.draw->AddRectFilled(row_min, row_max, f.colour(89));
    } else if (reloaded) {
      f.draw->AddRectFilled(row_min, row_max, f.colour(87));
    } else if (caret_lines.contains(row.line)) {
      f.draw->AddRectFilled(row_min, row_max, f.colour(76));
    }
    if (reloaded) {
      f.draw->AddRectFilled(row_min, ImVec2(row_min.x + 2.0f, bottom), f.colour(38));
    }
    if (compared != nullptr && row.first) {
      // Where the other side has lines this one lacks: a line above the row,
      // and below the last line for lines past the end.
      if (compared->is_gap(row.line)) {
        f.draw->AddLine(ImVec2(row_min.x, row.y + 0.5f), ImVec2(row_max.x, row.y + 0.5f),
                        f.colour(90));
      }
      if (row.line + 1 == f.g.line_count && compared->is_gap(f.g.line_count)) {
        f.draw->AddLine(ImVec2(row_min.x, bottom + 0.5f), ImVec2(row_max.x, bottom + 0.5f),
                        f.colour(90));
      }
    }
    if (row.first) code_paint_gutter_row(f, row);

    const LineLayout& layout = f.source.cache.line(f.doc, row.line);
    RowLine rl{layout, f.doc.text.line_to_char(row.line), row, 0, 0};
    if (f.g.wrap_columns) {
      rl.first_col = row.start_col;
      rl.end_col = row.next_col.value_or(layout.width);
    } else {
      rl.first_col = visible_first;
      rl.end_col = visible_end;
    }
    f.draw->PushClipRect(ImVec2(f.g.text_left, f.g.top), clip_max, true);
    paint_row_marks(f, rl, brackets);
    paint_line(f, rl, spans, row.y + text_offset);
    code_paint_annotations(f, row);
    f.state().widest = std::max(f.state().widest, layout.width);
    paint_carets(f, rl);
    f.draw->PopClipRect();
  }
  f.draw->PopClipRect();
  f.state().lens_rects = std::move(f.lens_targets);
  code_paint_diagnostics(f);
  code_resolve_lenses(f);
}

}  // namespace vem::ui::editor
