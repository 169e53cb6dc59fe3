#pragma once

// Carrying out the window's open form when the user submits it: the typed
// input is checked in a fixed order, the first problem is written into the
// form's error line (the form stays open and keeps its text), or the form's
// work is started. A form whose work runs is busy and is not submitted again.

#include "workbench/forms/form_seams.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::forms {

// Does nothing when no form is open.
void submit_form(session::Workbench& window, const FormServices& services, session::Instant now);

// The clone form's submission, which reads and writes the form in place.
void start_clone(session::Workbench& window, CloneForms& clones);
void submit_android_connect(session::Workbench& window, DeviceForms& devices);
void submit_android_pair(session::Workbench& window, DeviceForms& devices);

// Whether Claude Code could know a session by this id (already trimmed).
bool valid_session_id(std::string_view id);
// A pairing port as typed: decimal, one leading "+" allowed, 1 to 65535.
std::optional<std::uint16_t> pairing_port(std::string_view text);

}  // namespace vem::workbench::forms
