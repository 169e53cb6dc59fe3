#include <algorithm>
#include <cfloat>
#include <cmath>

#include "editor/display/columns.h"
#include "ui/editor/code_editor_frame.h"

namespace vem::ui::editor {
namespace {

// The visible row that shows a char position, and its display column there.
std::optional<std::pair<const VRow*, std::size_t>> row_of_position(const CodeFrame& f,
                                                                   std::size_t pos) {
  const auto [line, column] = f.doc.line_col(pos);
  const LineLayout& layout = f.source.cache.line(f.doc, line);
  const std::size_t col = layout.at_char(column, f.source.cache.tab_width()).column;
  const VRow* found = nullptr;
  for (const VRow& row : f.rows) {
    if (row.line == line && row.start_col <= col) found = &row;
  }
  if (found == nullptr) return std::nullopt;
  return std::make_pair(found, col);
}

}  // namespace

void code_drop_caret(CodeFrame& f) {
  const auto* move = std::get_if<DragMove>(&f.drag());
  if (move == nullptr || !move->started) return;
  const auto place = row_of_position(f, move->position);
  if (!place) return;
  const auto x =
      static_cast<float>(place->first->x + static_cast<double>(place->second) * f.g.char_width);
  const float y = std::round(place->first->y);
  f.draw->PushClipRect(ImVec2(f.g.text_left, f.g.top), ImVec2(f.g.right, f.g.bottom), true);
  f.draw->AddRectFilled(ImVec2(x - 1.0f, y + 1.0f), ImVec2(x + 1.0f, y + f.g.row_height - 1.0f),
                        f.colour(81));
  f.draw->PopClipRect();
}

void code_composition(CodeFrame& f) {
  ViewState& state = f.state();
  if (!f.focused) {
    state.preedit.reset();
    return;
  }
  const std::size_t head = f.doc.selection.primary().head;
  if (state.preedit && state.preedit->pos != head) state.preedit.reset();
  ImVec2 caret(f.g.text_left, f.g.top);
  if (const auto place = row_of_position(f, head)) {
    caret = ImVec2(
        static_cast<float>(place->first->x + static_cast<double>(place->second) * f.g.char_width),
        std::round(place->first->y));
  }
  const float h = f.g.row_height;
  if (state.preedit) {
    const std::size_t columns =
        std::max<std::size_t>(vem::editor::display::col_of(state.preedit->text, std::string::npos,
                                                           f.source.cache.tab_width()),
                              1);
    const float right = caret.x + static_cast<float>(columns) * f.g.char_width;
    f.draw->PushClipRect(ImVec2(f.g.text_left, f.g.top), ImVec2(f.g.right, f.g.bottom), true);
    f.draw->AddRectFilled(caret, ImVec2(right, caret.y + h), f.colour(17));
    const float size = f.in.options.font_size;
    const float text_height = f.font->CalcTextSizeA(size, FLT_MAX, 0.0f, "M").y;
    f.draw->AddText(f.font, size, ImVec2(caret.x, caret.y + (h - text_height) / 2), f.colour(33),
                    state.preedit->text.c_str());
    f.draw->AddLine(ImVec2(caret.x, caret.y + h - 2.5f), ImVec2(right, caret.y + h - 2.5f),
                    f.colour(32), 1.0f);
    f.draw->AddRectFilled(ImVec2(right, caret.y + 1.0f), ImVec2(right + 2.0f, caret.y + h - 1.0f),
                          f.colour(77));
    f.draw->PopClipRect();
  }
  // The platform's candidate window follows the caret.
  ImGuiPlatformImeData& ime = GImGui->PlatformImeData;
  ime.WantVisible = true;
  ime.WantTextInput = true;
  ime.InputPos = caret;
  ime.InputLineHeight = h;
  ime.ViewportId = ImGui::GetWindowViewport()->ID;
}

}  // namespace vem::ui::editor
