#include "workbench/git/clone_run.h"

#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "core/git/clone_task.h"
#include "core/github/account_auth.h"
#include "workbench/forms/form.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::git {
namespace {

namespace clone = core::git::clone;

constexpr std::string_view kCloneNoRuntime = "cannot start the async runtime";

void send_clone_end(const session::Inbox& inbox, const forms::FormTicket& form,
                    clone::CloneEnd end) {
  session::CloneOutcome outcome;
  outcome.form = form;
  if (end) {
    outcome.folder = std::move(*end);
  } else {
    outcome.error = std::move(end.error());
  }
  inbox.send(session::Message{session::MessageKind::CloneFinished, 0, std::move(outcome)});
}

// Hands each report to the window's inbox; called on the runtime's threads.
class InboxCloneReporter final : public clone::CloneReporter {
 public:
  InboxCloneReporter(session::Inbox inbox, forms::FormTicket form)
      : inbox_(std::move(inbox)), form_(form) {}
  void progress(const clone::Progress& value) override {
    auto report = std::make_unique<CloneProgressReport>();
    report->form = form_;
    report->progress = value;
    inbox_.send(session::Message::seam(session::MessageKind::CloneProgress, 0, std::move(report)));
  }
  void finished(clone::CloneEnd end) override { send_clone_end(inbox_, form_, std::move(end)); }

 private:
  session::Inbox inbox_;
  forms::FormTicket form_;
};

}  // namespace

CloneRun::CloneRun(session::Workbench& window, std::filesystem::path gh)
    : window_(window), tokens_(std::make_shared<core::github::GhAccountTokens>(std::move(gh))) {}

void CloneRun::start_clone(forms::CloneRequest request) {
  std::shared_ptr<session::AsyncRuntime> runtime = window_.runtime_handle();
  if (!runtime) {
    send_clone_end(window_.inbox(), request.form,
                   std::unexpected(std::optional<std::string>(std::string(kCloneNoRuntime))));
    return;
  }
  clone::CloneRequest run;
  run.source = request.github ? clone::Source::GitHub : clone::Source::Url;
  run.repository = std::move(request.repository);
  run.parent = std::move(request.location);
  run.folder = std::move(request.folder);
  run.chosen_account = std::move(request.account);
  run.active_account = std::move(request.gh_active);
  run.cancel = std::move(request.cancel);
  auto reporter = std::make_shared<InboxCloneReporter>(window_.inbox(), request.form);
  asio::co_spawn(runtime->executor(), clone::clone_task(std::move(run), tokens_, reporter),
                 asio::detached);
}

void take_clone_progress(session::Workbench& window, const CloneProgressReport& report) {
  forms::CloneForm* form = window.form().current<forms::CloneForm>(report.form);
  if (form == nullptr || !form->busy) return;
  form->progress = report.progress.label;
  form->has_percent = true;
  form->percent = report.progress.percent;
}

}  // namespace vem::workbench::git
