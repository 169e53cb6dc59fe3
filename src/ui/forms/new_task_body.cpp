#include "ui/forms/new_task_body.h"

#include <array>

#include "imgui_internal.h"

namespace vem::ui::forms {
namespace {

namespace wf = workbench::forms;

constexpr float kTaskDescriptionHeight = 110.0f;
constexpr std::array<const char*, 4> kTaskPriorityNames = {"Low", "Normal", "High", "Urgent"};

// A row with the label in the label column; its control starts at the
// cursor this leaves, 110 points in.
ImVec2 task_labelled_row(const Colours& colours, const char* label) {
  const ImVec2 row = ImGui::GetCursorScreenPos();
  combo_row(colours, label);
  return row;
}

void task_end_row(ImVec2 row, float height) {
  ImGui::SetCursorScreenPos(row);
  ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, height));
}

void task_description_row(wf::NewTask& form, const Colours& colours) {
  const ImVec2 box = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::GetWindowDrawList()->AddText(nullptr, kLabelSize,
                                      ImVec2(box.x, box.y + 12.0f - kLabelSize / 2.0f), colours(34),
                                      "Description");
  ImGui::SetCursorScreenPos(ImVec2(box.x + kLabelWidth, box.y));
  if (multiline_field("##form-task-description",
                      "What the agent is to do: the goal, the constraints, how to check it",
                      form.description, ImVec2(width - kLabelWidth, kTaskDescriptionHeight),
                      false)) {
    form.error.reset();
  }
  task_end_row(box, kTaskDescriptionHeight);
}

void task_priority_row(wf::NewTask& form, const Colours& colours) {
  const ImVec2 row = task_labelled_row(colours, "Priority");
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
  for (std::size_t i = 0; i < kTaskPriorityNames.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    const char* name = kTaskPriorityNames[i];
    const float width = ImGui::CalcTextSize(name).x + 16.0f;
    if (ImGui::Selectable(name, form.priority == i, ImGuiSelectableFlags_None,
                          ImVec2(width, kRowHeight))) {
      form.priority = static_cast<std::uint8_t>(i);
    }
  }
  ImGui::PopStyleVar(2);
  task_end_row(row, kRowHeight);
}

void task_profile_row(wf::NewTask& form, const ProfileChoices& choices, const Colours& colours) {
  const ImVec2 row = task_labelled_row(colours, "Environment");
  ImGui::SetNextItemWidth(220.0f);
  const std::string closed = profile_text(form, choices);
  const bool open = begin_row_combo("##task-profile", closed.c_str());
  if (!open && ImGui::IsItemHovered()) {
    ImGui::SetTooltip(
        "The environment profile the agent's Claude Code runs with: one that sets "
        "CLAUDE_CONFIG_DIR chooses its Claude configuration (account, settings). Starts with the "
        "project's default profile.");
  }
  if (open) {
    if (ImGui::Selectable("None", !form.profile.has_value())) form.profile.reset();
    for (const auto& [key, label] : choices) {
      ImGui::PushID(key.c_str());
      if (ImGui::Selectable(label.c_str(), form.profile == key)) form.profile = key;
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  task_end_row(row, kRowHeight);
}

}  // namespace

std::string profile_text(const wf::NewTask& form, const ProfileChoices& choices) {
  if (form.profile) {
    for (const auto& [key, label] : choices) {
      if (key == *form.profile) return label;
    }
  }
  return "None";
}

void new_task_body(wf::NewTask& form, const ProfileChoices& choices, const Colours& colours,
                   std::vector<FormAction>& actions) {
  if (input(colours, "Title", "form-first", form.title, 0.0f, false).submitted) {
    actions.emplace_back(action::Submit{});
  }
  task_description_row(form, colours);
  if (input(colours, "Base branch", "form-task-base", form.base, 0.0f, false).submitted) {
    actions.emplace_back(action::Submit{});
  }
  task_priority_row(form, colours);
  task_profile_row(form, choices, colours);
  check_row(colours, "Start when there is room (else it stays a draft)", form.start, false);
  note_row_at("Runs Claude Code in a new branch and Git worktree; nothing is merged without you.",
              colours(35), kLabelWidth);
}

}  // namespace vem::ui::forms
