#include "ui/editor/editor_field.h"

#include <string>

#include "imgui_internal.h"

namespace vem::ui::editor {
namespace {

struct EditorFieldData {
  std::string* text;
  bool* select_all;
};

int editor_field_callback(ImGuiInputTextCallbackData* data) {
  auto* state = static_cast<EditorFieldData*>(data->UserData);
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    state->text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = state->text->data();
  } else if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways && *state->select_all) {
    *state->select_all = false;
    data->SelectAll();
  }
  return 0;
}

ImGuiID editor_field_seed() {
  return ImHashStr("editor-fields");
}

// The field's label: no visible text, only the id.
std::string editor_field_label(const char* name) {
  return std::string("##") + name;
}

}  // namespace

ImGuiID editor_field_id(const char* name) {
  return ImHashStr(editor_field_label(name).c_str(), 0, editor_field_seed());
}

FieldResult editor_field(const char* name, const char* hint, std::string& text, float width,
                         ImFont* mono, bool& select_all) {
  ImGui::PushOverrideID(editor_field_seed());
  ImGui::PushFont(mono, 14.0f);
  ImGui::SetNextItemWidth(width);
  EditorFieldData data{&text, &select_all};
  if (text.capacity() < 16) text.reserve(16);
  FieldResult result;
  result.changed = ImGui::InputTextWithHint(
      editor_field_label(name).c_str(), hint, text.data(), text.capacity() + 1,
      ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackAlways,
      editor_field_callback, &data);
  // A shorter text leaves the string's length behind its terminator.
  text.resize(std::char_traits<char>::length(text.c_str()));
  result.active = ImGui::IsItemActive();
  result.deactivated = ImGui::IsItemDeactivated();
  ImGui::PopFont();
  ImGui::PopID();
  return result;
}

}  // namespace vem::ui::editor
