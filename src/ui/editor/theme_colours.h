#pragma once

// The current theme's colour table as the editor views read it at paint
// time, by index, so a theme change shows on the next frame. The window
// shell's theme implements it; tests hand in a table of their own.

#include <cstddef>

#include "imgui.h"

namespace vem::ui::editor {

// The slots of the theme's table the editor views paint with.
enum ThemeSlot : std::size_t {
  kActiveButton = 15,
  kHoveredButton = 16,
  kToolbar = 17,
  kToolbarLine = 27,
  kLineText = 32,
  kStrongText = 33,
  kMutedText = 34,
  kAreaBackground = 72,
  kCheckerA = 104,
  kCheckerB = 105,
};

class ThemeColours {
 public:
  virtual ~ThemeColours() = default;
  virtual ImU32 colour(std::size_t index) const = 0;
};

}  // namespace vem::ui::editor
