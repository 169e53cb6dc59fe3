// The go-to-line and rename prompts over the active group's document.

#include <algorithm>

#include "ui/editor/editor_field.h"
#include "ui/editor/editor_pass.h"
#include "ui/shell/shell_widgets.h"

namespace vem::ui::editor {

namespace ws = workbench::shell;
using ws::edit::PromptStep;

namespace {

struct PromptBox {
  ImRect box;
  float width = 0;
};

PromptBox prompt_box(const ImRect& rect, float most) {
  const float width = std::clamp(rect.GetWidth() - 20, 120.0f, most);
  const float left = (rect.Min.x + rect.Max.x) / 2 - width / 2;
  return PromptBox{ImRect(left, rect.Min.y + 12, left + width, rect.Min.y + 12 + 64), width};
}

void paint_prompt(ImDrawList* draw, const PromptBox& prompt, ImU32 fill, ImU32 border,
                  ImU32 title_colour, const std::string& title) {
  draw->AddRectFilled(prompt.box.Min, prompt.box.Max, fill, 6.0f);
  draw->AddRect(ImVec2(prompt.box.Min.x + 0.5f, prompt.box.Min.y + 0.5f),
                ImVec2(prompt.box.Max.x - 0.5f, prompt.box.Max.y - 0.5f), border, 6.0f);
  editor_text(draw, nullptr, shell::kSmallText,
              ImVec2(prompt.box.Min.x + 12, prompt.box.Min.y + 10), title_colour, title);
}

}  // namespace

void EditorView::prompts(Pass& pass, const ImRect& rect) {
  const Workbench& workbench = pass.workbench;
  ImFont* mono = pass.frame.mono != nullptr ? pass.frame.mono : ImGui::GetFont();
  const bool enter = ImGui::IsKeyPressed(ImGuiKey_Enter, false) ||
                     ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false);
  const bool escape = ImGui::IsKeyPressed(ImGuiKey_Escape, false);

  // Draws one prompt's box and field; whether the field lost the focus.
  const auto prompt = [&](const char* name, const PromptBox& box, const std::string& title,
                          std::string& text) {
    ImGui::SetCursorScreenPos(box.box.Min);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild(name, box.box.GetSize(), ImGuiChildFlags_None,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
    ImGui::PopStyleVar();
    paint_prompt(ImGui::GetWindowDrawList(), box, pass.colour(colour::kPopup),
                 pass.colour(colour::kBorder), pass.colour(colour::kMutedText), title);
    const ImGuiID id = editor_field_id(name);
    const bool had_focus = ImGui::GetActiveID() == id;
    ImGui::SetCursorScreenPos(ImVec2(box.box.Min.x + 12, box.box.Min.y + 30));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, 4));
    bool no_select = false;
    const FieldResult field = editor_field(name, "", text, box.width - 24, mono, no_select);
    ImGui::PopStyleVar();
    // The prompt takes the focus when it opens and whenever another widget
    // took it; the toolkit selects the whole text as it gives it.
    if (!had_focus && !field.active && !field.deactivated) ImGui::ActivateItemByID(id);
    ImGui::EndChild();
    return field;
  };

  if (const std::optional<std::string>& goto_line = workbench.goto_line()) {
    const PromptBox box = prompt_box(rect, 300);
    if (ImGui::GetActiveID() != editor_field_id("goto-line")) goto_text_ = *goto_line;
    const FieldResult field = prompt("goto-line", box, "Go to Line:Column", goto_text_);
    if (field.changed && !escape) pass.push(ws::edit::GotoText{goto_text_});
    if (escape) {
      pass.push(ws::edit::Goto{PromptStep::Cancel});
      give_editor_focus(current_group_);
    } else if (enter) {
      pass.push(ws::edit::Goto{PromptStep::Submit});
      // Applied after the pass; a text that does not parse keeps the prompt,
      // which takes the focus back in the next frame.
      give_editor_focus(current_group_);
    } else if (field.deactivated) {
      pass.push(ws::edit::Goto{PromptStep::Cancel});
      give_editor_focus(current_group_);
    }
  }
  if (const std::optional<workbench::session::RenamePrompt>& rename = workbench.rename()) {
    const PromptBox box = prompt_box(rect, 360);
    if (ImGui::GetActiveID() != editor_field_id("rename")) rename_text_ = rename->new_name;
    const std::string title =
        shell::elide_end("Rename " + rename->symbol, shell::kSmallText, box.width - 24);
    const FieldResult field = prompt("rename", box, title, rename_text_);
    if (field.changed && !escape) pass.push(ws::edit::RenameText{rename_text_});
    if (enter) {
      pass.push(ws::edit::Rename{PromptStep::Submit});
      give_editor_focus(current_group_);
    } else if (escape || field.deactivated) {
      pass.push(ws::edit::Rename{PromptStep::Cancel});
      give_editor_focus(current_group_);
    }
  }
}

}  // namespace vem::ui::editor
