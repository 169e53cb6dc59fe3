#pragma once

// The modal dialog that puts one name collision of a copy or move to the
// user: title, explanation, its place among the collisions, the check box
// that gives the answer to the later collisions of the same kind, and the
// buttons Replace, Keep Both, Skip and Cancel. It draws over the whole
// window area, takes every click there, and changes nothing: what was
// clicked comes back for the window shell to carry out after the frame.
// Escape and Enter (Cancel) are the shell's key routing.

#include <cstdint>
#include <optional>

#include "imgui.h"
#include "imgui_internal.h"
#include "workbench/fileops/collision_prompt.h"

namespace vem::ui::fileops {

struct CollisionClicks {
  // The check box was clicked: its new state.
  std::optional<bool> check;
  // A button was clicked: its answer (a CollisionAnswer byte), with the
  // check box as this frame left it.
  std::optional<std::uint8_t> answer;
  bool to_others = false;
};

// The dialog's width in a window area this wide: 40 less, within 240..500.
float collision_dialog_width(float area_width);

// The dialog's height for a message laid out `message_height` high.
float collision_dialog_height(const workbench::fileops::CollisionPrompt& prompt,
                              float message_height);

inline constexpr const char* kReplaceHover = "The entry in the way is moved to the trash first.";

// Where the dialog's parts are, from the right: Cancel, Skip, Keep Both,
// Replace. Inside a frame (the message is laid out in the current font).
struct CollisionGeometry {
  ImRect box;
  float message_height = 0;
  ImRect buttons[4];
  float check_top = 0;  // the check box row's top, when it is shown
};
CollisionGeometry collision_geometry(ImVec2 area_min, ImVec2 area_size,
                                     const workbench::fileops::CollisionPrompt& prompt);

// One frame of the dialog over the area.
CollisionClicks collision_ui(ImVec2 area_min, ImVec2 area_size,
                             const workbench::fileops::CollisionPrompt& prompt);

}  // namespace vem::ui::fileops
