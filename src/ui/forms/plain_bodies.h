#pragma once

// The bodies of the forms made only of labelled rows: every kind but the
// commit, clone and new agent task forms, whose richer bodies are their own.
// Each edits the open form's fields in place.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/forms/form_rows.h"
#include "workbench/forms/form.h"

namespace vem::ui::forms {

namespace wf = workbench::forms;

// What a body reads and writes of the renderer's memory.
struct BodyState {
  std::uint8_t& select_frames;  // frames left to select the rename field's stem
};

// Draws the body of a plain kind; false for the kinds with a body of their
// own (nothing is drawn then).
bool plain_body(wf::Form& form, bool busy, const Colours& colours, BodyState& state,
                std::vector<FormAction>& actions);

// The computed notes, one line each.
std::string new_project_note(const wf::NewProject& form);
std::string new_worktree_note(const wf::NewWorktree& form);
std::string new_entry_note(const wf::NewEntry& form);
std::string rename_entry_note(const wf::RenameEntry& form);
std::string move_note(const wf::Move& form);

}  // namespace vem::ui::forms
