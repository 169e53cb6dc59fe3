#pragma once

// A text of coloured runs laid out as one block that wraps at a width: the
// content of the editor's hover and signature popups.

#include <string>
#include <string_view>
#include <vector>

#include "imgui.h"
#include "ui/markdown/markdown_layout.h"

namespace vem::ui::editor {

class PopupText {
 public:
  // A run in the block's font, or in `font` when given, over `background`
  // when that is not transparent.
  void add(std::string_view text, ImU32 colour, ImFont* font = nullptr, ImU32 background = 0);
  // The runs of a Markdown layout, each in its family's font.
  void add_markdown(const markdown::LayoutJob& job);
  bool empty() const { return runs_.empty(); }
  // The plain text of all runs, in order.
  std::string plain() const;

  // Breaks the runs into lines no wider than `wrap` (a word wider than that
  // stays whole) with the font at `size`; gives the block's size.
  ImVec2 layout(ImFont* font, float size, float wrap);
  // Draws the laid-out block with its top-left corner at `origin`.
  void paint(ImDrawList* draw, ImVec2 origin) const;

 private:
  struct Run {
    std::string text;
    ImU32 colour = 0;
    ImFont* font = nullptr;  // none: the block's
    ImU32 background = 0;
  };
  struct Placed {
    ImVec2 at;
    std::string text;
    ImU32 colour = 0;
    ImFont* font = nullptr;
    ImU32 background = 0;
    float width = 0;
  };
  std::vector<Run> runs_;
  std::vector<Placed> placed_;
  ImFont* font_ = nullptr;
  float size_ = 0;
  float line_height_ = 0;
};

}  // namespace vem::ui::editor
