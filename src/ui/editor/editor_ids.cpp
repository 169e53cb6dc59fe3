#include "ui/editor/editor_ids.h"

#include "imgui_internal.h"

namespace vem::ui::editor {

ImGuiID code_editor_id(std::uint64_t group) {
  return ImHashData(&group, sizeof group, ImHashStr("code-editor"));
}

}  // namespace vem::ui::editor
