#pragma once

// The colour roles the shell paints with. Until the window's themes are
// installed these are read from the GUI toolkit's current style, so every
// view follows whatever style is in force; the status colours are fixed.

#include <imgui.h>

namespace vem::ui::shell {

struct Roles {
  ImU32 window_bg, top_bar_bg, activity_bar_bg, status_bar_bg, side_panel_bg, bottom_panel_bg,
      editor_bg;
  ImU32 text, text_strong, text_weak, text_faint;
  ImU32 separator, border, hover_bg, active_bg, selected_row_bg, accent, link;
  ImU32 warning, error, success, agent_orange;
  ImU32 modal_scrim, modal_bg, toast_bg, text_input_bg;
};

// The roles of the current style of the current GUI context.
Roles roles();

}  // namespace vem::ui::shell
