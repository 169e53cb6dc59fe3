#include "ui/editor/popup_text.h"

#include <algorithm>
#include <cfloat>

#include "ui/shell/family_fonts.h"

namespace vem::ui::editor {

void PopupText::add(std::string_view text, ImU32 colour, ImFont* font, ImU32 background) {
  if (text.empty()) return;
  runs_.push_back(Run{std::string(text), colour, font, background});
}

void PopupText::add_markdown(const markdown::LayoutJob& job) {
  for (const markdown::TextRun& run : job.runs) {
    add(run.text, run.format.color, shell::family_font(run.format.font.family),
        run.format.background);
  }
}

std::string PopupText::plain() const {
  std::string text;
  for (const Run& run : runs_)
    text += run.text;
  return text;
}

ImVec2 PopupText::layout(ImFont* font, float size, float wrap) {
  font_ = font;
  size_ = size;
  placed_.clear();
  const float line_height = font->CalcTextSizeA(size, FLT_MAX, 0.0f, "M").y;
  line_height_ = line_height;
  float x = 0;
  float y = 0;
  float widest = 0;
  bool any = false;
  for (const Run& run : runs_) {
    ImFont* run_font = run.font != nullptr ? run.font : font;
    std::string_view rest = run.text;
    while (!rest.empty()) {
      if (rest.front() == '\n') {
        x = 0;
        y += line_height;
        rest.remove_prefix(1);
        any = true;
        continue;
      }
      // One word with the blanks before it, up to the next break.
      std::size_t end = 0;
      while (end < rest.size() && rest[end] == ' ')
        ++end;
      while (end < rest.size() && rest[end] != ' ' && rest[end] != '\n')
        ++end;
      std::string_view piece = rest.substr(0, end);
      rest.remove_prefix(end);
      float w =
          run_font->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size()).x;
      if (x > 0 && x + w > wrap) {
        const std::size_t word = piece.find_first_not_of(' ');
        if (word != std::string_view::npos) {
          piece.remove_prefix(word);
          w = run_font
                  ->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size())
                  .x;
        }
        x = 0;
        y += line_height;
      }
      placed_.push_back(
          Placed{ImVec2(x, y), std::string(piece), run.colour, run_font, run.background, w});
      x += w;
      widest = std::max(widest, x);
      any = true;
    }
  }
  return any ? ImVec2(widest, y + line_height) : ImVec2(0, 0);
}

void PopupText::paint(ImDrawList* draw, ImVec2 origin) const {
  for (const Placed& p : placed_) {
    const ImVec2 at(origin.x + p.at.x, origin.y + p.at.y);
    if ((p.background & IM_COL32_A_MASK) != 0) {
      draw->AddRectFilled(at, ImVec2(at.x + p.width, at.y + line_height_), p.background, 2.0f);
    }
    draw->AddText(p.font != nullptr ? p.font : font_, size_, at, p.colour, p.text.c_str());
  }
}

}  // namespace vem::ui::editor
