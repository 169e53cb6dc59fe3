#pragma once

// The renderer of a window's open form: a dimmed backdrop over the window and
// a centred form window with the kind's title, its body, the error line and
// the buttons. Fields are edited in the form in place; everything that needs
// the workbench comes back as actions, carried out after the frame. Escape is
// not read here: the shell's key routing takes it before any widget sees it
// and answers Cancel itself.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imgui.h"
#include "ui/forms/form_rows.h"
#include "ui/forms/new_task_body.h"
#include "workbench/forms/form.h"

namespace vem::ui::forms {

struct FormGeometry {
  ImVec2 min;
  ImVec2 size;
};

// Where the kind's form window goes in the area: its wanted size shrunk to
// the area (never narrower than 240 points), centred and rounded.
FormGeometry form_geometry(const workbench::forms::Form& form, ImVec2 area_min, ImVec2 area_max);
std::string submit_label(const workbench::forms::Form& form);

class FormView {
 public:
  // Draws the open form of `slot`, if any, over `area`; also when none is
  // open, to hand the keyboard focus back to where it was before the form.
  std::vector<FormAction> ui(ImVec2 area_min, ImVec2 area_max, workbench::forms::FormSlot& slot,
                             const Colours& colours, const ProfileChoices& profiles = {});

 private:
  std::optional<ImGuiID> saved_focus_;
  ImGuiID saved_window_ = 0;
  std::uint8_t focus_frames_ = 0;
  std::uint8_t select_frames_ = 0;
  bool was_open_ = false;
  std::optional<workbench::forms::FormTicket> shown_;  // the form drawn last
};

}  // namespace vem::ui::forms
