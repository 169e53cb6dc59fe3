#include "ui/forms/clone_body.h"

#include <fmt/format.h>

#include "core/unicode/case_mapping.h"
#include "core/unicode/trim.h"
#include "imgui_internal.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::forms {
namespace {

namespace wf = workbench::forms;

constexpr float kRepoBoxHeight = 252.0f;
constexpr float kRepoRowHeight = 36.0f;
constexpr float kCloneComboWidth = 220.0f;

void clone_source_row(wf::CloneForm& form, const Colours& colours,
                      std::vector<FormAction>& actions) {
  const ImVec2 row = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::GetWindowDrawList()->AddText(nullptr, kLabelSize,
                                      ImVec2(row.x, row.y + (kRowHeight - kLabelSize) / 2.0f),
                                      colours(34), "From");
  const float top = row.y + (kRowHeight - 27.0f) / 2.0f;
  ImGui::SetCursorScreenPos(ImVec2(row.x + kLabelWidth, top));
  const widgets::Response url = widgets::button_enabled(
      "Repository URL", form.github ? widgets::Style::Neutral : widgets::Style::Primary,
      !form.busy);
  ImGui::SetCursorScreenPos(ImVec2(url.rect.Max.x + 6.0f, top));
  const widgets::Response github = widgets::button_enabled(
      "GitHub", form.github ? widgets::Style::Primary : widgets::Style::Neutral, !form.busy);
  if (url.clicked && form.github) actions.emplace_back(action::SetCloneSource{false});
  if (github.clicked && !form.github) actions.emplace_back(action::SetCloneSource{true});
  ImGui::SetCursorScreenPos(row);
  ImGui::Dummy(ImVec2(width, kRowHeight));
}

void clone_account_row(wf::CloneForm& form, const Colours& colours,
                       std::vector<FormAction>& actions) {
  const wf::GitHubPicker& picker = form.picker;
  const ImVec2 row = ImGui::GetCursorScreenPos();
  combo_row(colours, "Account");
  ImGui::BeginDisabled(form.busy || picker.accounts.size() < 2);
  ImGui::SetNextItemWidth(kCloneComboWidth);
  const std::string closed =
      picker.account.empty() ? std::string("\u2026") : account_text(picker, picker.account);
  const bool open_list = begin_row_combo("##clone-account", closed.c_str());
  if (open_list) {
    for (const std::string& account : picker.accounts) {
      const std::string text = account_text(picker, account);
      if (ImGui::Selectable(text.c_str(), account == picker.account) && account != picker.account) {
        actions.emplace_back(action::SetCloneAccount{account});
      }
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  ImGui::SetCursorScreenPos(row);
  ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, kRowHeight));
}

void clone_owner_row(wf::CloneForm& form, const Colours& colours,
                     std::vector<FormAction>& actions) {
  const wf::GitHubPicker& picker = form.picker;
  const ImVec2 row = ImGui::GetCursorScreenPos();
  combo_row(colours, "Owner");
  ImGui::BeginDisabled(form.busy || picker.owners.empty());
  ImGui::SetNextItemWidth(kCloneComboWidth);
  const std::string closed = picker.owner.value_or("\u2026");
  const bool open_list = begin_row_combo("##clone-owner", closed.c_str());
  if (open_list) {
    for (const std::string& owner : picker.owners) {
      const bool chosen = picker.owner == owner;
      if (ImGui::Selectable(owner.c_str(), chosen) && !chosen) {
        actions.emplace_back(action::SetGitHubOwner{owner});
      }
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  ImGui::SetCursorScreenPos(row);
  ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, kRowHeight));
}

void clone_repo_box(wf::CloneForm& form, const Colours& colours, std::vector<FormAction>& actions) {
  const ImVec2 box = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::Dummy(ImVec2(width, kRepoBoxHeight));
  const ImVec2 after = ImGui::GetCursorScreenPos();
  const ImVec2 box_max(box.x + width, box.y + kRepoBoxHeight);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(box, box_max, colours(20), 4.0f);
  draw->AddRect(box, box_max, colours(27), 4.0f);
  const std::string message = repo_box_message(form.picker);
  if (!message.empty()) {
    const ImU32 colour = form.picker.list_error ? colours(40) : colours(34);
    const std::string shown =
        widgets::elide_end(message, widgets::FontSpec{nullptr, kLabelSize}, width - 20.0f);
    draw->AddText(nullptr, kLabelSize, ImVec2(box.x + 10.0f, box.y + 18.0f - kLabelSize / 2.0f),
                  colour, shown.c_str());
    return;
  }
  ImGui::SetCursorScreenPos(ImVec2(box.x + 1.0f, box.y + 1.0f));
  ImGui::BeginChild("clone-github-repos", ImVec2(width - 2.0f, kRepoBoxHeight - 2.0f),
                    ImGuiChildFlags_None, ImGuiWindowFlags_NoBackground);
  github_picker(form, colours, actions);
  ImGui::EndChild();
  ImGui::SetCursorScreenPos(after);
}

void clone_progress_row(const wf::CloneForm& form, const Colours& colours) {
  const ImVec2 row = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::Dummy(ImVec2(width, kRowHeight));
  if (!form.busy) return;
  const float c = row.y + kRowHeight / 2.0f;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const std::string text = clone_progress_text(form);
  draw->AddText(nullptr, kNoteSize, ImVec2(row.x + kLabelWidth, c - 4.0f - kNoteSize / 2.0f),
                colours(34), text.c_str());
  const ImVec2 track_min(row.x + kLabelWidth, c + 6.0f);
  const ImVec2 track_max(row.x + width, c + 9.0f);
  draw->AddRectFilled(track_min, track_max, colours(17), 2.0f);
  if (form.has_percent) {
    const float filled = (track_max.x - track_min.x) * static_cast<float>(form.percent) / 100.0f;
    draw->AddRectFilled(track_min, ImVec2(track_min.x + filled, track_max.y), colours(37), 2.0f);
  }
  widgets::request_repaint(0.25f);
}

}  // namespace

std::vector<std::size_t> listed_repos(const wf::GitHubPicker& picker) {
  const std::string query = core::unicode::to_lower(core::unicode::trim_white_space(picker.search));
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < picker.repos.size(); ++i) {
    const wf::GitHubRepo& repo = picker.repos[i];
    if (query.empty() || core::unicode::to_lower(repo.name).find(query) != std::string::npos ||
        (repo.description &&
         core::unicode::to_lower(*repo.description).find(query) != std::string::npos)) {
      listed.push_back(i);
    }
  }
  return listed;
}

std::string repo_title(const wf::GitHubRepo& repo) {
  std::string title = repo.name;
  if (repo.is_private) title += "  \u00b7 private";
  if (repo.is_fork) title += "  \u00b7 fork";
  return title;
}

std::string account_text(const wf::GitHubPicker& picker, const std::string& account) {
  if (picker.gh_active == account) return fmt::format("{} (gh active)", account);
  return account;
}

std::string clone_progress_text(const wf::CloneForm& form) {
  if (form.cancel_requested) return "Stopping\u2026";
  if (!form.progress) return "Cloning\u2026";
  if (form.has_percent) return fmt::format("{} {}%", *form.progress, form.percent);
  return *form.progress;
}

std::string repo_box_message(const wf::GitHubPicker& picker) {
  if (picker.list_error) return *picker.list_error;
  if (picker.loading) return "Loading\u2026";
  if (picker.repos.empty()) return "No repositories.";
  return {};
}

void github_picker(wf::CloneForm& form, const Colours& colours, std::vector<FormAction>& actions) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  const float width = ImGui::GetContentRegionAvail().x;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const widgets::FontSpec title_font{nullptr, kLabelSize};
  const widgets::FontSpec note_font{nullptr, kNoteSize};
  for (std::size_t index : listed_repos(form.picker)) {
    const wf::GitHubRepo& repo = form.picker.repos[index];
    const ImVec2 row = ImGui::GetCursorScreenPos();
    ImGui::PushID(repo.name.c_str());
    ImGui::BeginDisabled(form.busy);
    const bool clicked = ImGui::InvisibleButton("##repo", ImVec2(width, kRepoRowHeight));
    ImGui::EndDisabled();
    const bool hovered = ImGui::IsItemHovered();
    const bool double_clicked =
        hovered && !form.busy && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    ImGui::PopID();
    const ImVec2 row_max(row.x + width, row.y + kRepoRowHeight);
    if (form.picker.selected == repo.name) {
      draw->AddRectFilled(row, row_max, colours(18), 2.0f);
    } else if (hovered) {
      draw->AddRectFilled(row, row_max, colours(16), 2.0f);
    }
    const std::string title = widgets::elide_end(repo_title(repo), title_font, width - 20.0f);
    draw->AddText(nullptr, kLabelSize, ImVec2(row.x + 10.0f, row.y + 11.0f - kLabelSize / 2.0f),
                  colours(32), title.c_str());
    if (repo.description) {
      const std::string description =
          widgets::elide_end(*repo.description, note_font, width - 20.0f);
      draw->AddText(nullptr, kNoteSize, ImVec2(row.x + 10.0f, row.y + 26.0f - kNoteSize / 2.0f),
                    colours(35), description.c_str());
    }
    if (!form.busy && (clicked || double_clicked)) {
      actions.emplace_back(action::SelectGitHubRepo{repo.name});
      if (double_clicked) actions.emplace_back(action::Submit{});
    }
  }
  ImGui::PopStyleVar();
}

void clone_body(wf::CloneForm& form, const Colours& colours, std::vector<FormAction>& actions) {
  clone_source_row(form, colours, actions);
  if (!form.github) {
    const InputResult url = input(colours, "URL", "form-first", form.url, 0.0f, form.busy);
    if (url.submitted) actions.emplace_back(action::Submit{});
    if (url.changed) actions.emplace_back(action::CloneNameFollows{});
  } else {
    clone_account_row(form, colours, actions);
    clone_owner_row(form, colours, actions);
    input(colours, "Search", "form-first", form.picker.search, 0.0f, form.busy);
    clone_repo_box(form, colours, actions);
  }
  location(colours, form.location, form.busy, actions);
  const InputResult folder = input(colours, "Folder", "form-folder", form.folder, 0.0f, form.busy);
  if (folder.changed) form.folder_edited = true;
  if (folder.submitted) actions.emplace_back(action::Submit{});
  clone_progress_row(form, colours);
}

}  // namespace vem::ui::forms
