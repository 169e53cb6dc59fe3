// Inlay hints and code lenses after the rows' text, diagnostics drawn in
// the text, the click on a lens and the resolution of the lenses on screen.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include "editor/display/columns.h"
#include "ui/editor/code_editor_frame.h"

namespace vem::ui::editor {
namespace {

namespace docs = workbench::documents;

constexpr std::size_t kHintColour = 34;
constexpr std::size_t kLensColour = 37;
constexpr std::size_t kUnnecessaryFill = 103;
constexpr std::size_t kSeverityColour = kSecondList + 18;

struct Annotation {
  std::string text;
  bool lens = false;
  std::size_t index = 0;
};

std::string_view without_break(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// (line, display column) of a byte offset of the document.
std::pair<std::size_t, std::size_t> diag_place(CodeFrame& f, std::uint64_t byte) {
  const auto& text = f.doc.text;
  const std::size_t pos = text.byte_to_char(std::min<std::size_t>(byte, text.len_bytes()));
  const auto [line, column] = f.doc.line_col(pos);
  const LineLayout& layout = f.source.cache.line(f.doc, line);
  return {line, layout.at_char(column, f.source.cache.tab_width()).column};
}

void stroke_wave(ImDrawList* draw, float x0, float x1, float base, ImU32 colour, float width) {
  std::vector<ImVec2> points;
  std::size_t k = 0;
  for (float x = x0; x < x1; x += 2.0f, ++k)
    points.emplace_back(x, k % 2 == 0 ? base : base - 2.0f);
  points.emplace_back(x1, k % 2 == 0 ? base : base - 2.0f);
  draw->AddPolyline(points.data(), static_cast<int>(points.size()), colour, width);
}

}  // namespace

void code_ask(CodeFrame& f, docs::Ask ask, bool unique) {
  if (unique) {
    const auto& queued = f.open.lang.requests;
    if (std::find(queued.begin(), queued.end(), ask) != queued.end()) return;
    for (const EditorAction& action : f.out.actions) {
      const auto* q = std::get_if<QueueAsk>(&action);
      if (q != nullptr && q->ask == ask) return;
    }
  }
  f.act(QueueAsk{std::move(ask), unique});
}

void code_paint_annotations(CodeFrame& f, const VRow& row) {
  const CodeLang& lang = f.in.lang;
  if (!row.last || row.line >= f.doc.len_lines() || (!lang.hints && !lang.lenses)) return;
  const LineLayout& layout = f.source.cache.line(f.doc, row.line);
  const std::string_view text = without_break(layout.text);
  const std::size_t start = f.doc.text.char_to_byte(f.doc.text.line_to_char(row.line));
  const std::size_t end = start + text.size();

  std::vector<Annotation> annotations;
  if (lang.hints) {
    const auto [lo, hi] = hints_in(*lang.hints, start, end);
    for (std::size_t i = lo; i < hi; ++i) {
      const InlayHint& hint = (*lang.hints)[i];
      annotations.push_back(Annotation{hint_text(text, hint.pos - start, hint.label), false, 0});
    }
  }
  if (lang.lenses) {
    const auto [lo, hi] = lenses_in(*lang.lenses, start, end);
    for (std::size_t i = lo; i < hi; ++i) {
      const CodeLens& lens = (*lang.lenses)[i];
      if (lens.title) annotations.push_back(Annotation{*lens.title, true, i});
    }
  }
  if (annotations.empty()) return;

  std::size_t column =
      vem::editor::display::col_of(text, std::string_view::npos, f.source.cache.tab_width()) + 2;
  if (f.source.folds.collapsed_at(row.line)) column += 3;
  const float size = 0.92f * f.in.options.font_size;
  const float height = f.font->CalcTextSizeA(size, FLT_MAX, 0.0f, "M").y;
  const float mid = std::round(row.y) + f.g.row_height / 2;
  for (const Annotation& a : annotations) {
    const auto x = static_cast<float>(row.x + static_cast<double>(column) * f.g.char_width);
    const ImVec2 at(x, mid - height / 2);
    if (!a.text.empty()) {
      f.draw->AddText(f.font, size, at, f.colour(a.lens ? kLensColour : kHintColour),
                      a.text.c_str());
    }
    if (a.lens) {
      const float w = f.font->CalcTextSizeA(size, FLT_MAX, 0.0f, a.text.c_str()).x;
      f.lens_targets.push_back(
          LensTarget{at, ImVec2(at.x + w, at.y + height), lang.lens_stamp, a.index});
    }
    column += char_count(a.text) + 2;
  }
}

void code_paint_diagnostics(CodeFrame& f) {
  const std::vector<LangDiagnostic>& diagnostics = f.in.lang.diagnostics;
  if (diagnostics.empty() || f.rows.empty()) return;
  const auto& text = f.doc.text;
  const std::size_t first_byte = text.char_to_byte(text.line_to_char(f.rows.front().line));
  const std::size_t last_byte = text.char_to_byte(
      text.line_to_char(f.rows.back().line) + f.source.cache.line(f.doc, f.rows.back().line).chars);
  const float cw = f.g.char_width;
  f.draw->PushClipRect(ImVec2(f.g.text_left, f.g.top), ImVec2(f.g.right, f.g.bottom), true);
  for (const LangDiagnostic& d : diagnostics) {
    if (d.hidden || d.start > last_byte || d.end < first_byte) continue;
    const auto [start_line, start_col] = diag_place(f, d.start);
    const auto [end_line, end_col] = diag_place(f, d.end);
    const ImU32 colour = f.colour(kSeverityColour + static_cast<std::size_t>(d.severity));
    const float width = (colour & IM_COL32_A_MASK) == 0 ? 0.0f : 1.0f;
    const bool hint = d.severity == Severity::Hint;
    for (const VRow& row : f.rows) {
      if (row.line < start_line || row.line > end_line) continue;
      std::size_t a = row.line == start_line ? start_col : 0;
      std::size_t b = 0;
      if (row.line == end_line) {
        b = end_col;
      } else {
        b = std::max<std::size_t>(f.source.cache.line(f.doc, row.line).width, 1);
      }
      if (start_line == end_line && a == b) b = a + 1;
      a = std::max(a, row.start_col);
      if (row.next_col) b = std::min(b, *row.next_col);
      if (b <= a) continue;
      float x0 = static_cast<float>(row.x + static_cast<double>(a) * cw);
      float x1 = static_cast<float>(row.x + static_cast<double>(b) * cw);
      if (x1 < f.g.text_left || x0 > f.g.right) continue;
      x0 = std::max(x0, f.g.text_left);
      x1 = std::min(x1, f.g.right);
      const float top = std::round(row.y);
      if ((d.tags & kTagDeprecated) != 0) {
        const float y = top + f.g.row_height / 2;
        f.draw->AddLine(ImVec2(x0, y), ImVec2(x1, y), f.colour(kHintColour), 1.0f);
      }
      if ((d.tags & kTagUnnecessary) != 0) {
        f.draw->AddRectFilled(ImVec2(x0, row.y), ImVec2(x1, row.y + f.g.row_height),
                              f.colour(kUnnecessaryFill));
      }
      if (hint && d.tags != 0) continue;
      if (width > 0) stroke_wave(f.draw, x0, x1, top + f.g.row_height - 1.5f, colour, width);
    }
  }
  f.draw->PopClipRect();
}

void code_resolve_lenses(CodeFrame& f) {
  const auto& lenses = f.in.lang.lenses;
  if (f.rows.empty() || !lenses) return;
  const std::size_t count = f.doc.len_lines();
  const std::size_t first = std::min(f.rows.front().line, count);
  const std::size_t end = std::min(f.rows.back().line + 1, count);
  const auto& text = f.doc.text;
  const std::size_t from = text.char_to_byte(text.line_to_char(first));
  const std::size_t to = text.char_to_byte(text.line_to_char(end));
  for (const CodeLens& lens : *lenses) {
    if (lens.unresolved && lens.pos >= from && lens.pos < to) {
      code_ask(f, docs::AskResolveLenses{first, end});
      return;
    }
  }
}

bool code_lens_press(CodeFrame& f, ImVec2 p) {
  for (const LensTarget& target : f.state().lens_rects) {
    if (p.x >= target.min.x && p.x <= target.max.x && p.y >= target.min.y && p.y <= target.max.y) {
      code_ask(f, docs::AskRunLens{target.stamp, target.lens});
      f.out.repaint = true;
      return true;
    }
  }
  return false;
}

}  // namespace vem::ui::editor
