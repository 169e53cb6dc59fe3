#pragma once

// Widget ids of the editor area that other views give the keyboard focus to.

#include <cstdint>

#include "imgui.h"

namespace vem::ui::editor {

// The code editor of a group: from the salt "code-editor" and the group id.
ImGuiID code_editor_id(std::uint64_t group);

}  // namespace vem::ui::editor
