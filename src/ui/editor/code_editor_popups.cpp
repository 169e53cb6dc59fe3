// The completion list and the signature tip, anchored at the caret.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/unicode/utf8.h"
#include "ui/editor/code_editor_frame.h"
#include "ui/editor/popup_text.h"

namespace vem::ui::editor {
namespace {

namespace docs = workbench::documents;

constexpr std::size_t kMaxShownItems = 10;

// The last visible row of a line whose segment starts at or before the column.
const VRow* anchor_row(const CodeFrame& f, std::size_t line, std::size_t column) {
  const VRow* found = nullptr;
  for (const VRow& row : f.rows) {
    if (row.line == line && row.start_col <= column) found = &row;
  }
  return found;
}

std::size_t display_column(CodeFrame& f, std::size_t pos) {
  const auto [line, column] = f.doc.line_col(pos);
  return f.source.cache.line(f.doc, line).at_char(column, f.source.cache.tab_width()).column;
}

// The first line of a text that is not blank, cut to 300 characters.
std::string first_text_line(std::string_view text) {
  while (!text.empty()) {
    const std::size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
      return std::string(first_chars(line, 300));
    }
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return {};
}

}  // namespace

ImDrawList* begin_popup_layer(const char* name, const ImRect& rect) {
  ImGui::SetNextWindowPos(rect.Min);
  ImGui::SetNextWindowSize(rect.GetSize());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin(name, nullptr,
               ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
  ImGui::PopStyleVar(2);
  return ImGui::GetWindowDrawList();
}

void end_popup_layer() {
  ImGui::End();
}

void paint_text_popup(CodeFrame& f, const char* layer, const ImRect& rect, const PopupText& text,
                      ImVec2 text_at) {
  ImRect clip = rect;
  clip.Expand(1.0f);
  ImDrawList* draw = begin_popup_layer(layer, clip);
  draw->PushClipRect(clip.Min, clip.Max, true);
  draw->AddRectFilled(rect.Min, rect.Max, f.colour(15), 3.0f);
  draw->AddRect(rect.Min, rect.Max, f.colour(28), 3.0f, 1.0f);
  text.paint(draw, text_at);
  draw->PopClipRect();
  end_popup_layer();
}

void code_completion_click(CodeFrame& f) {
  std::optional<CodeEditorView::CompletionClick> click = std::exchange(f.completion_click(), {});
  if (click && click->view == f.in.view && click->version == f.doc.edit_count) {
    f.act(AcceptCompletionItem{click->item});
  }
}

void code_completion_geometry(CodeFrame& f) {
  f.list.reset();
  const docs::Completion* c = f.open.completion_popup();
  if (c == nullptr || c->labels.empty()) return;
  const std::size_t anchor = std::min<std::size_t>(c->anchor, f.doc.len_chars());
  const std::size_t line = f.doc.line_col(anchor).first;
  const std::size_t column = display_column(f, anchor);
  const VRow* row = anchor_row(f, line, column);
  if (row == nullptr) return;
  const std::size_t count = c->labels.size();
  const std::size_t v = std::min(count, kMaxShownItems);
  std::size_t& t = f.state().completion_top;
  const std::size_t s = c->selected;
  if (s < t) {
    t = s;
  } else if (s >= t + v) {
    t = s - v + 1;
  }
  t = std::min(t, count - v);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view detail = i < c->details.size() ? c->details[i] : std::string_view();
    chars = std::max(chars, completion_item_width(c->labels[i], detail));
  }
  chars = std::clamp<std::size_t>(chars, 16, 60);
  const float w = std::min(static_cast<float>(chars) * f.g.char_width + 16.0f, f.g.view_width);
  const float h = static_cast<float>(v) * f.g.row_height;
  const auto anchor_x = static_cast<float>(row->x + static_cast<double>(column) * f.g.char_width);
  const float x = std::max(f.g.text_left, std::min(anchor_x - 8.0f, f.g.right - w));
  const float row_top = std::round(row->y);
  float top = row_top + f.g.row_height;
  if (top + h > f.g.bottom) {
    top = row_top - h;
    if (top < f.g.top) return;
  }
  f.list = CodeFrame::CompletionList{ImRect(x, top, x + w, top + h), v, t};
}

bool code_completion_press(CodeFrame& f, ImVec2 p) {
  if (!f.list) return false;
  const ImRect& r = f.list->rect;
  if (p.x < r.Min.x || p.x > r.Max.x || p.y < r.Min.y || p.y > r.Max.y) return false;
  const std::size_t last = f.list->visible == 0 ? 0 : f.list->visible - 1;
  const auto row =
      static_cast<std::size_t>(std::max(0.0f, std::floor((p.y - r.Min.y) / f.g.row_height)));
  f.completion_click() = CodeEditorView::CompletionClick{f.in.view, f.doc.edit_count,
                                                         std::min(row, last) + f.list->first};
  f.out.repaint = true;
  return true;
}

void code_paint_completion(CodeFrame& f) {
  const docs::Completion* c = f.open.completion_popup();
  if (!f.list || c == nullptr) return;
  const ImRect r = f.list->rect;
  f.out.popups.completion = r;
  const float rh = f.g.row_height;
  f.draw->PushClipRect(ImVec2(f.g.text_left, f.g.top), ImVec2(f.g.right, f.g.bottom), true);
  f.draw->AddRectFilled(r.Min, r.Max, f.colour(15), 3.0f);
  f.draw->AddRect(r.Min, r.Max, f.colour(28), 3.0f, 1.0f);
  f.draw->PushClipRect(r.Min, r.Max, true);
  const std::size_t caret = f.doc.selection.primary().head;
  const std::size_t typed = caret > c->anchor ? caret - c->anchor : 0;
  const float size = f.in.options.font_size;
  const float text_h = f.font->CalcTextSizeA(size, FLT_MAX, 0.0f, "M").y;
  const float w = r.GetWidth();
  for (std::size_t i = 0; i < f.list->visible; ++i) {
    const std::size_t item = f.list->first + i;
    if (item >= c->labels.size()) break;
    const float y = r.Min.y + static_cast<float>(i) * rh;
    const float text_y = y + (rh - text_h) / 2;
    const bool selected = item == c->selected;
    if (selected) {
      f.draw->AddRectFilled(ImVec2(r.Min.x + 1, y + 1), ImVec2(r.Max.x - 1, y + rh - 1),
                            f.colour(18), 3.0f);
    }
    const std::string& label = c->labels[item];
    const std::size_t label_chars = char_count(label);
    const std::size_t n = std::min(typed, label_chars);
    const std::string_view head = first_chars(label, n);
    f.draw->AddText(f.font, size, ImVec2(r.Min.x + 8, text_y), f.colour(37), head.data(),
                    head.data() + head.size());
    f.draw->AddText(f.font, size,
                    ImVec2(r.Min.x + 8 + static_cast<float>(n) * f.g.char_width, text_y),
                    f.colour(selected ? 33 : 32), label.c_str() + head.size());
    if (item < c->details.size() && !c->details[item].empty()) {
      const std::string detail = completion_detail(c->details[item]);
      const std::size_t detail_chars = char_count(detail);
      if (static_cast<float>(label_chars + detail_chars + 2) * f.g.char_width + 16 <= w) {
        const float dw = f.font->CalcTextSizeA(size, FLT_MAX, 0.0f, detail.c_str()).x;
        f.draw->AddText(f.font, size, ImVec2(r.Max.x - 8 - dw, text_y), f.colour(35),
                        detail.c_str());
      }
    }
  }
  f.draw->PopClipRect();
  f.draw->PopClipRect();
}

void code_signature_validity(CodeFrame& f) {
  const std::optional<SignatureHelp>& tip = f.in.lang.signature;
  if (!tip) return;
  const auto& ranges = f.doc.selection.ranges();
  const std::size_t caret = f.doc.selection.primary().head;
  if (!f.focused || ranges.size() != 1 || tip->anchor > f.doc.len_chars() ||
      f.doc.line_col(static_cast<std::size_t>(tip->anchor)).first != f.doc.line_col(caret).first) {
    f.act(DoOp{EditOp::CloseSignature});
    return;
  }
  if (caret != tip->anchor) code_ask(f, docs::AskSignature{});
}

void code_paint_signature(CodeFrame& f) {
  const std::optional<SignatureHelp>& tip = f.in.lang.signature;
  // A tip dropped in this frame is not painted.
  for (const EditorAction& action : f.out.actions) {
    const auto* op = std::get_if<DoOp>(&action);
    if (op != nullptr && op->op == EditOp::CloseSignature) return;
  }
  if (!tip) return;
  const std::size_t caret = f.doc.selection.primary().head;
  const std::size_t line = f.doc.line_col(caret).first;
  const std::size_t column = display_column(f, caret);
  const VRow* row = anchor_row(f, line, column);
  if (row == nullptr) return;

  PopupText text;
  if (tip->count >= 2) text.add(fmt::format("{}/{}  ", tip->active + 1, tip->count), f.colour(35));
  const std::string_view label = first_chars(tip->label, 400);
  const auto& p = tip->parameter;
  const bool split =
      p && p->first <= p->second && p->second <= label.size() &&
      core::unicode::scalar_start(label, p->first) == p->first &&
      (p->second == label.size() || core::unicode::scalar_start(label, p->second) == p->second);
  if (split) {
    text.add(label.substr(0, p->first), f.colour(34));
    text.add(label.substr(p->first, p->second - p->first), f.colour(37));
    text.add(label.substr(p->second), f.colour(34));
  } else {
    text.add(label, f.colour(32));
  }
  const std::string doc_line = first_text_line(tip->documentation);
  if (!doc_line.empty()) {
    text.add("\n", f.colour(32));
    text.add(doc_line, f.colour(35));
  }
  if (tip->parameter_documentation != tip->documentation) {
    const std::string param_line = first_text_line(tip->parameter_documentation);
    if (!param_line.empty()) {
      text.add("\n", f.colour(32));
      text.add(param_line, f.colour(35));
    }
  }
  const float size = std::max(f.in.options.font_size - 1.0f, 6.0f);
  const float wrap = std::min(std::max(f.g.view_width - 40.0f, 120.0f), 640.0f);
  const ImVec2 laid = text.layout(f.font, size, wrap);
  const float w = laid.x + 20.0f;
  const float h = laid.y + 12.0f;
  const float top = std::round(row->y) - h - 2.0f;
  if (top < f.g.top) return;
  const auto caret_x = static_cast<float>(row->x + static_cast<double>(column) * f.g.char_width);
  const float x = std::max(f.g.text_left, std::min(caret_x - 8.0f, f.g.right - w));
  const ImRect rect(x, top, x + w, top + h);
  f.out.popups.signature = rect;
  f.out.popups.signature_text = text.plain();
  paint_text_popup(f, fmt::format("##editor-signature-{}", f.in.group).c_str(), rect, text,
                   ImVec2(x + 10.0f, top + 6.0f));
}

}  // namespace vem::ui::editor
