#pragma once

// The one-line text fields of the editor's bars and prompts: a fixed widget
// id of their own (the same in every window and frame), the monospace font,
// and a request to select the whole text.

#include <string>

#include "imgui.h"

namespace vem::ui::editor {

// The widget id of the field named `name`.
ImGuiID editor_field_id(const char* name);

struct FieldResult {
  bool changed = false;
  bool active = false;       // holds the keyboard focus after drawing
  bool deactivated = false;  // lost it in this frame
};

// A field at the cursor, `width` wide. `select_all` is taken when the field
// has editing state: the whole text is selected.
FieldResult editor_field(const char* name, const char* hint, std::string& text, float width,
                         ImFont* mono, bool& select_all);

}  // namespace vem::ui::editor
