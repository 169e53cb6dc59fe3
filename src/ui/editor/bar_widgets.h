#pragma once

// The two small buttons of the editor's bars: an option button that shows
// whether its option is on, and a borderless text button.

#include "imgui.h"
#include "ui/editor/theme_colours.h"

namespace vem::ui::editor {

// Flips `value` on a click; true exactly in the frame of the click.
bool toggle(const ThemeColours& theme, ImFont* mono, bool& value, const char* label,
            const char* tooltip);
// True when clicked.
bool text_button(const ThemeColours& theme, const char* label, const char* tooltip);

}  // namespace vem::ui::editor
