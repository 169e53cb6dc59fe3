#include "ui/forms/commit_body.h"

#include <algorithm>

#include <fmt/format.h>

#include "imgui_internal.h"
#include "ui/shell/family_fonts.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::forms {
namespace {

namespace wf = workbench::forms;
using core::git::ChangeKind;

constexpr float kCommitRowHeight = 22.0f;
constexpr float kCommitFileListHeight = 178.0f;
constexpr float kCommitMessageHeight = 110.0f;
constexpr const char* kCommitMessageId = "##commit-message";

void commit_file_row(wf::CommitFile& file, bool busy, const Colours& colours) {
  const ImVec2 row = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const float cy = row.y + kCommitRowHeight / 2.0f;
  ImGui::PushID(file.path.c_str());
  ImGui::SetCursorScreenPos(ImVec2(row.x + 6.0f, row.y + (kCommitRowHeight - 18.0f) / 2.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2.0f, 2.0f));
  ImGui::BeginDisabled(busy);
  ImGui::Checkbox("##ticked", &file.ticked);
  ImGui::EndDisabled();
  ImGui::PopStyleVar();
  ImGui::PopID();
  const ChangeMark mark = change_mark(file.kind);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const widgets::FontSpec letter_font{shell::family_font(shell::kUiMedium), kNoteSize};
  const float letter_width = widgets::text_width(mark.letter, letter_font);
  draw->AddText(letter_font.font, letter_font.size,
                ImVec2(row.x + 36.0f - letter_width / 2.0f, cy - kNoteSize / 2.0f),
                colours(mark.colour), mark.letter.data(), mark.letter.data() + mark.letter.size());
  const widgets::FontSpec path_font{nullptr, kLabelSize};
  const std::string text =
      widgets::elide_end(commit_row_text(file), path_font, width - 50.0f - 8.0f);
  draw->AddText(nullptr, kLabelSize, ImVec2(row.x + 50.0f, cy - kLabelSize / 2.0f),
                colours(mark.colour), text.c_str());
  ImGui::SetCursorScreenPos(row);
  ImGui::Dummy(ImVec2(width, kCommitRowHeight));
}

void commit_file_list(wf::CommitForm& form, bool busy, const Colours& colours) {
  const ImVec2 box = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::Dummy(ImVec2(width, kCommitFileListHeight));
  const ImVec2 box_max(box.x + width, box.y + kCommitFileListHeight);
  ImGui::GetWindowDrawList()->AddRect(box, box_max, colours(27), 4.0f);
  const ImVec2 after = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(box.x + 1.0f, box.y + 1.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  ImGui::BeginChild("##commit-files", ImVec2(width - 2.0f, kCommitFileListHeight - 2.0f),
                    ImGuiChildFlags_None, ImGuiWindowFlags_NoBackground);
  // Only the rows in view are laid out; the clipper keeps every row
  // reachable at the drawn pitch.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(form.files.size()), kCommitRowHeight);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      commit_file_row(form.files[static_cast<std::size_t>(i)], busy, colours);
    }
  }
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::SetCursorScreenPos(after);
}

}  // namespace

ChangeMark change_mark(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Modified:
      return {"M", 139};
    case ChangeKind::Added:
      return {"A", 140};
    case ChangeKind::Deleted:
      return {"D", 141};
    case ChangeKind::Renamed:
      return {"R", 139};
    case ChangeKind::Copied:
      return {"C", 140};
    case ChangeKind::TypeChanged:
      return {"T", 139};
    case ChangeKind::Untracked:
      return {"U", 142};
    case ChangeKind::Conflicted:
      return {"!", 143};
  }
  return {"M", 139};
}

std::string commit_header(const wf::CommitForm& form) {
  if (form.files.empty()) return "No changes";
  const auto ticked = std::count_if(form.files.begin(), form.files.end(),
                                    [](const wf::CommitFile& file) { return file.ticked; });
  return fmt::format("{} of {} files", ticked, form.files.size());
}

std::string commit_row_text(const wf::CommitFile& file) {
  if (file.old_path) return fmt::format("{}  \u2190 {}", file.path, *file.old_path);
  return file.path;
}

std::string commit_status(const wf::CommitForm& form) {
  if (form.busy) return "Committing\u2026";
  if (form.info.merging) return "A merge waits: all that is staged is committed with it.";
  if (form.partial) return "Not every change is listed.";
  return {};
}

ImGuiID commit_message_id() {
  return ImGui::GetID(kCommitMessageId);
}

void commit_body(wf::CommitForm& form, const Colours& colours, std::vector<FormAction>& actions) {
  const bool busy = form.busy;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float width = ImGui::GetContentRegionAvail().x;

  // Header: one box for every file, and where the commit goes.
  const ImVec2 header = ImGui::GetCursorScreenPos();
  const std::size_t ticked = static_cast<std::size_t>(std::count_if(
      form.files.begin(), form.files.end(), [](const wf::CommitFile& f) { return f.ticked; }));
  bool all = !form.files.empty() && ticked == form.files.size();
  ImGui::BeginDisabled(form.files.empty() || busy);
  ImGui::PushStyleColor(ImGuiCol_Text, colours(34));
  const std::string header_text = commit_header(form);
  if (ImGui::Checkbox(header_text.c_str(), &all)) {
    const bool tick = ticked < form.files.size();
    for (wf::CommitFile& file : form.files)
      file.ticked = tick;
  }
  ImGui::PopStyleColor();
  ImGui::EndDisabled();
  const std::string target =
      form.branch ? fmt::format("To '{}'", *form.branch) : "To the detached HEAD";
  const float target_width = widgets::text_width(target, {nullptr, kNoteSize});
  draw->AddText(nullptr, kNoteSize,
                ImVec2(header.x + width - target_width, header.y + (kRowHeight - kNoteSize) / 2.0f),
                colours(35), target.c_str());
  ImGui::SetCursorScreenPos(header);
  ImGui::Dummy(ImVec2(width, kRowHeight));

  commit_file_list(form, busy, colours);

  // Ctrl+Enter in the message submits; it is taken before the field sees it,
  // so it never breaks the line.
  const ImGuiID message_id = commit_message_id();
  ImGuiContext& g = *ImGui::GetCurrentContext();
  if (g.ActiveId == message_id && ImGui::GetIO().KeyCtrl &&
      (ImGui::IsKeyPressed(ImGuiKey_Enter, false) ||
       ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false))) {
    ImGui::SetKeyOwner(ImGuiKey_Enter, ImGuiKeyOwner_Any, ImGuiInputFlags_LockThisFrame);
    ImGui::SetKeyOwner(ImGuiKey_KeypadEnter, ImGuiKeyOwner_Any, ImGuiInputFlags_LockThisFrame);
    actions.emplace_back(action::Submit{});
  }
  if (multiline_field(kCommitMessageId, "Commit message", form.message,
                      ImVec2(width, kCommitMessageHeight), busy)) {
    form.error.reset();
  }

  // Amend, and what the commit is waiting on.
  const ImVec2 amend = ImGui::GetCursorScreenPos();
  ImGui::BeginDisabled(busy);
  ImGui::PushStyleColor(ImGuiCol_Text, colours(34));
  if (ImGui::Checkbox("Amend the last commit", &form.amend)) {
    actions.emplace_back(action::AmendChanged{});
  }
  ImGui::PopStyleColor();
  ImGui::EndDisabled();
  const std::string status = commit_status(form);
  if (!status.empty()) {
    const float status_width = widgets::text_width(status, {nullptr, kNoteSize});
    draw->AddText(nullptr, kNoteSize,
                  ImVec2(amend.x + width - status_width, amend.y + (kRowHeight - kNoteSize) / 2.0f),
                  colours(35), status.c_str());
  }
  ImGui::SetCursorScreenPos(amend);
  ImGui::Dummy(ImVec2(width, kRowHeight));
}

}  // namespace vem::ui::forms
