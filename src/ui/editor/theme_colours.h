#pragma once

// The current theme's colour table as the editor views read it at paint
// time, by index, so a theme change shows on the next frame. The window
// shell's theme implements it; tests hand in a table of their own.

#include <cstddef>

#include "imgui.h"

namespace vem::ui::editor {

class ThemeColours {
 public:
  virtual ~ThemeColours() = default;
  virtual ImU32 colour(std::size_t index) const = 0;
};

}  // namespace vem::ui::editor
