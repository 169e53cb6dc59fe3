#include "workbench/forms/answer_dialog.h"

#include "core/log/log.h"
#include "workbench/forms/log_target.h"

namespace vem::workbench::forms {
namespace {

namespace log = core::log;
namespace next = session::next;

void cancel(session::Workbench& window, const session::Continuation& next, session::Instant now) {
  if (std::holds_alternative<next::QuitWindow>(next) ||
      std::holds_alternative<next::QuitWithAgents>(next)) {
    window.shared().cancel_quit();
  }
  if (std::holds_alternative<next::TrustLanguageTools>(next)) window.decline_language_tools();
  if (std::holds_alternative<next::ApplyEditPlan>(next)) window.cancel_pending_edit(now);
}

}  // namespace

void answer_dialog(session::Workbench& window, Answer answer, Saving* saving,
                   session::Instant now) {
  std::optional<std::pair<Dialog, session::Continuation>> open = window.take_question();
  if (!open) return;
  session::Continuation next = std::move(open->second);
  switch (answer) {
    case Answer::Save:
      if (saving == nullptr) {
        log::warn(kLogTarget, "no saving for the save answer; the continuation is dropped", {});
        return;
      }
      saving->save_then(std::move(next));
      return;
    case Answer::Discard:
    case Answer::Confirm:
      window.continue_with(std::move(next), now);
      return;
    case Answer::Cancel:
      cancel(window, next, now);
      return;
    case Answer::ThisWindow:
      if (auto* here = std::get_if<next::OpenProjectHere>(&next)) {
        window.open_workspace(here->path, now);
      }
      return;
    case Answer::NewWindow:
      if (auto* here = std::get_if<next::OpenProjectHere>(&next)) {
        window.shared().request(app::request::NewWindow{here->path});
      }
      return;
    case Answer::OpenRepository:
      if (auto* both = std::get_if<next::OpenFolderOrRepository>(&next)) {
        window.open_project(both->repository, now);
      }
      return;
    case Answer::OpenFolder:
      if (auto* both = std::get_if<next::OpenFolderOrRepository>(&next)) {
        window.open_project(both->chosen, now);
      }
      return;
    case Answer::Restart:
    case Answer::NewTerminal:
      // Their continuations (a run to restart, a terminal's profile request,
      // a held terminal line) belong to subsystems that carry them as
      // deferred cases; until those land the answer drops them.
      log::debug(kLogTarget, "answer has no continuation to run in this build",
                 {log::field("answer", static_cast<unsigned>(answer))});
      return;
  }
}

}  // namespace vem::workbench::forms
