#pragma once

// The rows every form body is built from: 24-point rows, labels in a
// 110-point column, fields and notes starting 110 points from the left.
// They draw into the current ImGui window at the cursor.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "imgui.h"
#include "workbench/forms/form_action.h"

namespace vem::ui::forms {

using workbench::forms::FormAction;
namespace action = workbench::forms::action;

inline constexpr float kRowHeight = 24.0f;
inline constexpr float kLabelWidth = 110.0f;
inline constexpr float kLabelSize = 13.5f;
inline constexpr float kNoteSize = 12.5f;

// The theme's colour table, read at paint time by index.
using Colours = std::function<ImU32(int index)>;

struct InputResult {
  bool submitted = false;  // Enter pressed while the field had the focus
  bool changed = false;
};

// One labelled single-line field; `reserve` points stay free at its right.
InputResult input(const Colours& colours, std::string_view label, const char* id_salt,
                  std::string& text, float reserve, bool disabled);
// The "Location" row: a folder field and a "Browse…" button.
void location(const Colours& colours, std::string& text, bool disabled,
              std::vector<FormAction>& actions);
// A row with a check box starting 110 points in; true when it was clicked.
bool check_row(const Colours& colours, const char* text, bool& value, bool disabled);
// A multi-line field of `size` bound to `text`, with a hint while empty;
// true when the text changed.
bool multiline_field(const char* id, const char* hint, std::string& text, ImVec2 size,
                     bool disabled);
// A combo box as high as a row, whose open list keeps its entries inside its
// frame (the form's body lays out with no window padding); as ImGui::BeginCombo.
bool begin_row_combo(const char* id, const char* closed);
// A labelled row; the control to the right of the label goes at the cursor
// it leaves.
void combo_row(const Colours& colours, std::string_view label);
// A one-line note cut with an ellipsis to its room; an empty text keeps the row.
void note_row_at(std::string_view text, ImU32 colour, float indent);
// A wrapped note of several lines in a box of the given height.
void wrapped_note(std::string_view text, ImU32 colour, float height);
// The id of the form's first field (salt "form-first") in the current window.
ImGuiID first_input();
// The characters of a name before its extension; a folder's whole name.
std::size_t stem_chars(std::string_view name, bool is_folder);

}  // namespace vem::ui::forms
