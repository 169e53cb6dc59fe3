#include "ui/forms/plain_bodies.h"

#include <filesystem>

#include <fmt/format.h>

#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"
#include "imgui_internal.h"

namespace vem::ui::forms {
namespace {

std::string trimmed(std::string_view text) {
  return std::string(core::unicode::trim_white_space(text));
}

// A field row whose Enter submits the form.
void field(const Colours& colours, std::string_view label, const char* salt, std::string& text,
           bool disabled, std::vector<FormAction>& actions) {
  if (input(colours, label, salt, text, 0.0f, disabled).submitted) {
    actions.emplace_back(action::Submit{});
  }
}

void note(const Colours& colours, std::string_view text) {
  note_row_at(text, colours(35), kLabelWidth);
}

void device_status(const Colours& colours, const wf::Error& error, bool busy, const char* doing) {
  if (busy) {
    wrapped_note(doing, colours(34), 64.0f);
  } else {
    wrapped_note(error.value_or(std::string()), colours(40), 64.0f);
  }
}

// The rename field's stem is selected in the form's first frames, so typing
// replaces the name and keeps its extension.
void select_stem(BodyState& state, const std::string& name, bool is_folder) {
  if (state.select_frames == 0) return;
  --state.select_frames;
  ImGuiInputTextState* editing = ImGui::GetInputTextState(first_input());
  if (editing == nullptr) return;
  const std::size_t bytes = core::unicode::byte_offset_of_scalar(name, stem_chars(name, is_folder));
  editing->SetSelection(0, static_cast<int>(bytes));
}

}  // namespace

std::string new_project_note(const wf::NewProject& form) {
  if (form.busy) return "Creating the Git repository…";
  const std::string name = trimmed(form.name);
  if (name.empty()) return {};
  return fmt::format("Creates {}", (std::filesystem::path(trimmed(form.location)) / name).string());
}

std::string new_worktree_note(const wf::NewWorktree& form) {
  const std::string branch = trimmed(form.branch);
  if (branch.empty()) return fmt::format("Checks out '{}' in the new folder.", form.base.name);
  return fmt::format("Makes '{}' from '{}' and checks it out in the new folder.", branch,
                     form.base.name);
}

std::string new_entry_note(const wf::NewEntry& form) {
  const std::string place = form.folder.empty() ? std::string("In the project folder.")
                                                : fmt::format("In {}/.", form.folder);
  return form.is_folder ? fmt::format("{} A path like a/b makes both folders.", place)
                        : fmt::format("{} A path like a/b.ts makes the folders too.", place);
}

std::string rename_entry_note(const wf::RenameEntry& form) {
  const std::size_t n = form.open_documents;
  if (n == 0) return "Nothing is overwritten; a taken name is refused.";
  const char* plural = n == 1 ? "" : "s";
  const char* verb = n == 1 ? "s" : "";
  if (form.unsaved_documents == 0) {
    return fmt::format("{} open document{} follow{} the new name.", n, plural, verb);
  }
  return fmt::format("{} open document{} follow{} the new name; {} unsaved, kept unsaved.", n,
                     plural, verb, form.unsaved_documents);
}

std::string move_note(const wf::Move& form) {
  const std::string what = form.paths.size() == 1
                               ? fmt::format("Moves {}", form.paths.front())
                               : fmt::format("Moves {} items", form.paths.size());
  return fmt::format("{}. A path relative to the project folder; empty: the project folder.", what);
}

bool plain_body(wf::Form& form, bool busy, const Colours& colours, BodyState& state,
                std::vector<FormAction>& actions) {
  if (auto* project = form.get<wf::NewProject>()) {
    field(colours, "Name", "form-first", project->name, busy, actions);
    location(colours, project->location, busy, actions);
    check_row(colours, "Create Git repository", project->create_git, busy);
    note(colours, new_project_note(*project));
  } else if (auto* rename = form.get<wf::RenameProject>()) {
    field(colours, "Name", "form-first", rename->name, false, actions);
    note(colours, "Kept in .vemi/project.json. Empty: the folder's name.");
  } else if (auto* branch = form.get<wf::NewBranch>()) {
    field(colours, "Name", "form-first", branch->name, false, actions);
    check_row(colours, "Check the branch out", branch->checkout, false);
    note(colours, branch->start ? fmt::format("From '{}'.", branch->start->name)
                                : fmt::format("From {}.", branch->base));
  } else if (auto* renamed = form.get<wf::RenameBranch>()) {
    field(colours, "Name", "form-first", renamed->new_name, false, actions);
    note(colours, fmt::format("The new name of '{}'.", renamed->old_name));
  } else if (auto* worktree = form.get<wf::NewWorktree>()) {
    field(colours, "Folder", "form-first", worktree->folder, false, actions);
    location(colours, worktree->location, false, actions);
    field(colours, "New branch", "form-branch", worktree->branch, false, actions);
    note(colours, new_worktree_note(*worktree));
  } else if (auto* revision = form.get<wf::CheckoutRevision>()) {
    field(colours, "Tag or revision", "form-first", revision->revision, false, actions);
    note(colours, "A tag, a branch or a commit: checked out as a detached HEAD.");
  } else if (auto* resume = form.get<wf::ResumeClaude>()) {
    field(colours, "Session ID", "form-first", resume->session_id, false, actions);
    note(colours, "A session in the background is attached to; another is resumed.");
  } else if (auto* connect = form.get<wf::AndroidConnect>()) {
    field(colours, "Address", "form-first", connect->address, busy, actions);
    note(colours,
         "host or host:port (5555 without one). The device must listen for adb over TCP/IP.");
    device_status(colours, connect->error, busy, "Connecting…");
  } else if (auto* pair = form.get<wf::AndroidPair>()) {
    bool submitted = input(colours, "Address", "form-first", pair->address, 0.0f, busy).submitted;
    submitted =
        input(colours, "Pairing port", "form-pair-port", pair->port, 0.0f, busy).submitted ||
        submitted;
    submitted =
        input(colours, "Pairing code", "form-pair-code", pair->code, 0.0f, busy).submitted ||
        submitted;
    if (submitted) actions.emplace_back(action::Submit{});
    wrapped_note(
        "On the device: Developer options, Wireless debugging, Pair device with pairing code. "
        "Type the address, port and six-digit code it shows. The code is not stored.",
        colours(35), 50.0f);
    device_status(colours, pair->error, busy, "Pairing…");
  } else if (auto* entry = form.get<wf::NewEntry>()) {
    field(colours, entry->is_folder ? "Folder name" : "File name", "form-first", entry->name, busy,
          actions);
    note(colours, new_entry_note(*entry));
  } else if (auto* renaming = form.get<wf::RenameEntry>()) {
    field(colours, "New name", "form-first", renaming->name, busy, actions);
    select_stem(state, renaming->name, renaming->is_folder);
    note(colours, rename_entry_note(*renaming));
  } else if (auto* move = form.get<wf::Move>()) {
    field(colours, "To folder", "form-first", move->destination, busy, actions);
    note(colours, move_note(*move));
  } else {
    return false;
  }
  return true;
}

}  // namespace vem::ui::forms
