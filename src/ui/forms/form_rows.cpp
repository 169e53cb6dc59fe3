#include "ui/forms/form_rows.h"

#include <string>

#include "core/unicode/utf8.h"
#include "imgui_internal.h"

namespace vem::ui::forms {
namespace {

int grow_string(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

// A single-line field bound to a std::string; the label is the id only.
bool text_field(const char* id, std::string& text, ImGuiInputTextFlags flags) {
  return ImGui::InputText(id, text.data(), text.capacity() + 1,
                          flags | ImGuiInputTextFlags_CallbackResize, grow_string, &text);
}

std::string hidden_label(const char* salt) {
  return std::string("##") + salt;
}

void label_at_row(const Colours& colours, ImVec2 row_min, std::string_view label) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float height = ImGui::GetFontSize();
  draw->AddText(nullptr, 0.0f, ImVec2(row_min.x, row_min.y + (kRowHeight - height) / 2.0f),
                colours(34), label.data(), label.data() + label.size());
}

ImVec2 take_row(float height) {
  const ImVec2 min = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, height));
  return min;
}

}  // namespace

InputResult input(const Colours& colours, std::string_view label, const char* id_salt,
                  std::string& text, float reserve, bool disabled) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 row = ImGui::GetCursorScreenPos();
  label_at_row(colours, row, label);
  ImGui::SetCursorScreenPos(ImVec2(row.x + kLabelWidth, row.y));
  ImGui::SetNextItemWidth(width - kLabelWidth - reserve);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(4.0f, (kRowHeight - ImGui::GetFontSize()) / 2.0f));
  if (disabled) ImGui::BeginDisabled();
  const std::string id = hidden_label(id_salt);
  InputResult result;
  result.changed = text_field(id.c_str(), text, ImGuiInputTextFlags_None);
  const bool focused = ImGui::IsItemFocused() || ImGui::IsItemActive();
  if (disabled) ImGui::EndDisabled();
  ImGui::PopStyleVar();
  result.submitted = focused && (ImGui::IsKeyPressed(ImGuiKey_Enter, false) ||
                                 ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false));
  ImGui::SetCursorScreenPos(row);
  ImGui::Dummy(ImVec2(width, kRowHeight));
  return result;
}

void location(const Colours& colours, std::string& text, bool disabled,
              std::vector<FormAction>& actions) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 row = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(row.x + width - 84.0f, row.y));
  if (disabled) ImGui::BeginDisabled();
  const bool browse = ImGui::Button("Browse…", ImVec2(84.0f, kRowHeight));
  if (disabled) ImGui::EndDisabled();
  ImGui::SetCursorScreenPos(row);
  if (input(colours, "Location", "form-parent", text, 92.0f, disabled).submitted) {
    actions.emplace_back(action::Submit{});
  }
  if (browse) actions.emplace_back(action::Browse{});
}

bool check_row(const Colours& colours, const char* text, bool& value, bool disabled) {
  const ImVec2 row = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::SetCursorScreenPos(ImVec2(row.x + kLabelWidth, row.y));
  ImGui::BeginDisabled(disabled);
  ImGui::PushStyleColor(ImGuiCol_Text, colours(34));
  const bool clicked = ImGui::Checkbox(text, &value);
  ImGui::PopStyleColor();
  ImGui::EndDisabled();
  ImGui::SetCursorScreenPos(row);
  ImGui::Dummy(ImVec2(width, kRowHeight));
  return clicked;
}

bool multiline_field(const char* id, const char* hint, std::string& text, ImVec2 size,
                     bool disabled) {
  ImGui::BeginDisabled(disabled);
  const bool changed =
      ImGui::InputTextEx(id, hint, text.data(), static_cast<int>(text.capacity() + 1), size,
                         static_cast<ImGuiInputTextFlags>(ImGuiInputTextFlags_Multiline) |
                             ImGuiInputTextFlags_CallbackResize,
                         grow_string, &text);
  ImGui::EndDisabled();
  return changed;
}

bool begin_row_combo(const char* id, const char* closed) {
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(6.0f, (kRowHeight - ImGui::GetFontSize()) / 2.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6.0f, 4.0f));
  const bool open = ImGui::BeginCombo(id, closed);
  ImGui::PopStyleVar(2);
  return open;
}

void combo_row(const Colours& colours, std::string_view label) {
  const ImVec2 row = ImGui::GetCursorScreenPos();
  label_at_row(colours, row, label);
  ImGui::SetCursorScreenPos(ImVec2(row.x + kLabelWidth, row.y));
}

void note_row_at(std::string_view text, ImU32 colour, float indent) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 row = take_row(kRowHeight);
  if (text.empty()) return;
  ImGui::PushFont(nullptr, kNoteSize);
  const float height = ImGui::GetFontSize();
  const ImVec2 min(row.x + indent, row.y + (kRowHeight - height) / 2.0f);
  const ImVec2 max(row.x + width, row.y + kRowHeight);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), min, max, max.x, text.data(),
                            text.data() + text.size(), nullptr);
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

void wrapped_note(std::string_view text, ImU32 colour, float height) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 box = take_row(height);
  if (!text.empty()) {
    ImGui::PushFont(nullptr, kNoteSize);
    ImGui::GetWindowDrawList()->AddText(nullptr, 0.0f, ImVec2(box.x + kLabelWidth, box.y), colour,
                                        text.data(), text.data() + text.size(),
                                        width - kLabelWidth);
    ImGui::PopFont();
  }
}

ImGuiID first_input() {
  return ImGui::GetID("##form-first");
}

std::size_t stem_chars(std::string_view name, bool is_folder) {
  const std::size_t whole = core::unicode::scalar_count(name);
  if (is_folder) return whole;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return whole;
  return core::unicode::scalar_count(name.substr(0, dot));
}

}  // namespace vem::ui::forms
