#pragma once

// The run of a submitted clone form: git (or gh for a GitHub repository)
// clones into the new folder on the window's asynchronous runtime, and its
// progress lines and its end come back through the inbox for the form it
// was started from. The end is handled with the window's other messages
// (the new folder opens as the project); a progress line is shown only
// while that form is open and cloning.

#include <filesystem>
#include <memory>

#include "core/git/clone.h"
#include "core/github/account_tokens.h"
#include "workbench/forms/form_seams.h"
#include "workbench/session/message.h"

namespace vem::workbench::session {
class Workbench;
}

namespace vem::workbench::git {

struct CloneProgressReport final : session::SeamPayload {
  forms::FormTicket form;
  core::git::clone::Progress progress;
};

class CloneRun final : public forms::CloneForms {
 public:
  // `gh` names the GitHub program that reads the chosen account's token.
  CloneRun(session::Workbench& window, std::filesystem::path gh);
  void start_clone(forms::CloneRequest request) override;

 private:
  session::Workbench& window_;
  std::shared_ptr<core::github::AccountTokens> tokens_;
};

// Shows the progress line in the form it was reported for (UI thread).
void take_clone_progress(session::Workbench& window, const CloneProgressReport& report);

}  // namespace vem::workbench::git
