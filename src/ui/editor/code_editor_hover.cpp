// The hover popup: the diagnostics of the word under a resting pointer and
// the language server's hover text.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "ui/editor/code_editor_frame.h"
#include "ui/editor/popup_text.h"
#include "ui/markdown/markdown_layout.h"
#include "ui/shell/family_fonts.h"

namespace vem::ui::editor {
namespace {

namespace docs = workbench::documents;

// How long the pointer rests before a hover fires, in seconds.
constexpr double kHoverDelay = 0.4;
constexpr std::size_t kHoverLines = 30;

bool is_hover_word_char(char32_t c) {
  return c == '_' || core::unicode::is_alphabetic(c) || core::unicode::is_numeric(c);
}

// The word around a char position as [start, end); none when the char there
// is not part of a word.
std::optional<std::pair<std::size_t, std::size_t>> hover_word(const CodeFrame& f, std::size_t pos) {
  const auto& text = f.doc.text;
  const std::optional<char32_t> c = text.char_at(pos);
  if (!c || !is_hover_word_char(*c)) return std::nullopt;
  std::size_t start = pos;
  while (start > 0) {
    const std::optional<char32_t> prev = text.char_at(start - 1);
    if (!prev || !is_hover_word_char(*prev)) break;
    --start;
  }
  std::size_t end = pos + 1;
  const std::size_t len = text.len_chars();
  while (end < len) {
    const std::optional<char32_t> next = text.char_at(end);
    if (!next || !is_hover_word_char(*next)) break;
    ++end;
  }
  return std::make_pair(start, end);
}

std::size_t byte_of(const CodeFrame& f, std::size_t pos) {
  return f.doc.text.char_to_byte(std::min(pos, f.doc.len_chars()));
}

bool key_or_text_this_frame() {
  for (const ImGuiInputEvent& e : GImGui->InputEventsTrail) {
    if ((e.Type == ImGuiInputEventType_Key && e.Key.Down) || e.Type == ImGuiInputEventType_Text) {
      return true;
    }
  }
  return false;
}

void drop_hover(CodeFrame& f) {
  if (f.in.lang.hover || f.open.lang.hover) f.act(DoOp{EditOp::DropHover});
}

// The key position under the pointer, when it is hoverable.
std::optional<std::size_t> hoverable_at(CodeFrame& f, ImVec2 p) {
  const VRow* row = nullptr;
  for (const VRow& r : f.rows) {
    if (r.y <= p.y && p.y < r.y + f.g.row_height) {
      row = &r;
      break;
    }
  }
  if (row == nullptr || p.x < row->x) return std::nullopt;
  const auto column = static_cast<std::size_t>(std::floor((p.x - row->x) / f.g.char_width));
  const LineLayout& layout = f.source.cache.line(f.doc, row->line);
  if (column < row->start_col || (row->next_col && column >= *row->next_col) ||
      column >= layout.width) {
    return std::nullopt;
  }
  const std::size_t pos = f.doc.text.line_to_char(row->line) +
                          layout.at_column(column, f.source.cache.tab_width()).chars;
  if (const auto word = hover_word(f, pos)) return word->first;
  const std::size_t byte = byte_of(f, pos);
  if (!diagnostics_at(f.in.lang.diagnostics, byte, byte_of(f, pos + 1)).empty()) return pos;
  return std::nullopt;
}

std::string_view trim_end_blank(std::string_view text) {
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::string_view trim_blank_both(std::string_view text) {
  text = trim_end_blank(text);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r'))
    text.remove_prefix(1);
  return text;
}

}  // namespace

void code_hover(CodeFrame& f) {
  ViewState& state = f.state();
  const ImGuiIO& io = ImGui::GetIO();
  const bool known = ImGui::IsMousePosValid(&io.MousePos);
  const double now = ImGui::GetTime();
  if (known && (!state.pointer_last || state.pointer_last->x != io.MousePos.x ||
                state.pointer_last->y != io.MousePos.y)) {
    state.pointer_moved_at = now;
  }
  state.pointer_last = known ? std::optional<ImVec2>(io.MousePos) : std::nullopt;

  bool detect = false;
  if (ImGui::IsAnyMouseDown() || (f.focused && key_or_text_this_frame())) {
    state.hover_pending = false;
    drop_hover(f);
    state.pointer_pos = io.MousePos;
    state.pointer_seen = known;
  } else if (state.pointer_seen) {
    if (known && io.MousePos.x == state.pointer_pos.x && io.MousePos.y == state.pointer_pos.y) {
      return;
    }
    state.pointer_seen = false;
    detect = known;
  } else {
    detect = known;
  }
  if (!detect) return;

  const ImVec2 p = io.MousePos;
  std::optional<std::size_t> key;
  const bool inside = f.hovered && std::holds_alternative<std::monostate>(f.drag()) &&
                      p.x >= f.g.text_left && p.x <= f.g.right && p.y >= f.g.top &&
                      p.y <= f.g.bottom && !(f.list && f.list->rect.Contains(p));
  if (inside) key = hoverable_at(f, p);
  if (!key) {
    if (state.hover_pending) {
      state.hover_pending = false;
      drop_hover(f);
    }
    return;
  }
  if (state.hover_pending) {
    if (state.hover_pos == *key) return;
    state.hover_pending = false;
    drop_hover(f);
  }
  const double dt = now - state.pointer_moved_at;
  if (dt < kHoverDelay) {
    // Come back when the pointer has rested long enough.
    f.out.repaint = true;
    return;
  }
  state.hover_pending = true;
  state.hover_pos = *key;
  drop_hover(f);
  if (f.in.lang.hover_offered) code_ask(f, docs::AskHover{*key}, false);
}

void code_paint_hover(CodeFrame& f) {
  const ViewState& state = f.state();
  const std::optional<HoverAnswer>& answer = f.in.lang.hover;
  const bool dropped = std::any_of(f.out.actions.begin(), f.out.actions.end(), [](const auto& a) {
    const auto* op = std::get_if<DoOp>(&a);
    return op != nullptr && op->op == EditOp::DropHover;
  });
  const bool has_answer = answer && !dropped;
  std::size_t k = 0;
  if (state.hover_pending) {
    k = state.hover_pos;
  } else if (has_answer) {
    k = static_cast<std::size_t>(answer->pos);
  } else {
    return;
  }
  if (k > f.doc.len_chars()) return;
  const auto word = hover_word(f, k).value_or(std::make_pair(k, k));
  const auto diags = diagnostics_at(f.in.lang.diagnostics, byte_of(f, word.first),
                                    byte_of(f, std::min(word.second, f.doc.len_chars())) + 1);
  std::string_view hover_text;
  const std::string* markdown_form = nullptr;
  if (has_answer &&
      (answer->pos == k || (answer->pos >= word.first && answer->pos <= word.second))) {
    hover_text = answer->text;
    if (answer->markdown) markdown_form = &*answer->markdown;
  }
  hover_text = trim_blank_both(hover_text);
  if (diags.empty() && hover_text.empty()) return;

  PopupText text;
  for (std::size_t i = 0; i < diags.size(); ++i) {
    const LangDiagnostic& d = *diags[i];
    if (i > 0) text.add("\n", f.colour(32));
    text.add("\u25cf ", f.colour(kSecondList + 18 + static_cast<std::size_t>(d.severity)));
    text.add(trim_end_blank(first_chars(d.message, 1000)), f.colour(32));
    if (d.source && d.code) {
      text.add(fmt::format("  {}({})", *d.source, *d.code), f.colour(35));
    } else if (d.source || d.code) {
      text.add(fmt::format("  {}", d.source ? *d.source : *d.code), f.colour(35));
    }
    for (std::size_t r = 0; r < std::min<std::size_t>(d.related.size(), 4); ++r) {
      const DiagPlace& place = d.related[r];
      text.add(fmt::format("\n    \u21b3 {}:{}  {}", place.path, place.line + 1,
                           trim_blank_both(first_chars(place.message, 200))),
               f.colour(34));
    }
  }
  const float size = std::max(f.in.options.font_size - 1.0f, 6.0f);
  if (!hover_text.empty() && markdown_form != nullptr) {
    if (!diags.empty()) text.add("\n\n", f.colour(32));
    const markdown::Style style{markdown::FontSpec{std::string(shell::kEditorFamily), size},
                                markdown::FontSpec{std::string(shell::kMonospace), size},
                                f.colour(32)};
    markdown::LayoutJob job;
    (void)markdown::layout(job, *markdown_form, style, f.theme);
    text.add_markdown(job);
  } else if (!hover_text.empty()) {
    if (!diags.empty()) text.add("\n\n", f.colour(32));
    std::string shown;
    std::size_t lines = 0;
    bool more = false;
    std::string_view rest = hover_text;
    while (true) {
      const std::size_t cut = rest.find('\n');
      std::string_view line = rest.substr(0, cut);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (lines == kHoverLines) {
        more = true;
        break;
      }
      if (lines > 0) shown += '\n';
      shown += first_chars(line, 400);
      ++lines;
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    text.add(shown, f.colour(32));
    if (more) text.add("\n\u2026", f.colour(34));
  }

  const auto [line, column_in_line] = f.doc.line_col(k);
  const std::size_t column =
      f.source.cache.line(f.doc, line).at_char(column_in_line, f.source.cache.tab_width()).column;
  const VRow* row = nullptr;
  for (const VRow& r : f.rows) {
    if (r.line == line && r.start_col <= column) row = &r;
  }
  if (row == nullptr) return;
  const float wrap = std::min(std::max(f.g.view_width - 40.0f, 120.0f), 640.0f);
  const ImVec2 laid = text.layout(f.font, size, wrap);
  const float w = laid.x + 20.0f;
  const float h = std::min(laid.y + 14.0f, 0.6f * f.g.view_height);
  const float x = std::max(
      f.g.text_left,
      std::min(static_cast<float>(row->x + static_cast<double>(column) * f.g.char_width) - 8.0f,
               f.g.right - w));
  const float row_top = std::round(row->y);
  float top = row_top - h - 2.0f;
  if (top < f.g.top) top = row_top + f.g.row_height + 2.0f;
  const ImRect rect(x, top, x + w, top + h);
  f.out.popups.hover = rect;
  f.out.popups.hover_text = text.plain();
  paint_text_popup(f, "##editor-hover", rect, text, ImVec2(x + 10.0f, top + 7.0f));
}

}  // namespace vem::ui::editor
