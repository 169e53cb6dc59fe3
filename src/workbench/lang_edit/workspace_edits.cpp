// The window's side of multi-file edits: planning an incoming edit against
// the open documents, reading the files that are not open, the head check of
// review suggestions, and the commit that changes the open documents in
// place and opens the others in tabs, unsaved. Nothing here writes a file.

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "workbench/lang_edit/head_check.h"
#include "workbench/lang_edit/plan_checks.h"
#include "workbench/lang_edit/rename_preview.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

namespace le = lang_edit;

void Workbench::begin_workspace_edit(core::lsp::types::WorkspaceEdit edit,
                                     core::lsp::PositionEncoding encoding, le::EditPurpose purpose,
                                     Instant now) {
  le::EditPlan plan;
  plan.purpose = std::move(purpose);
  plan.encoding = encoding;
  std::optional<std::filesystem::path> root;
  if (project_ && workspace_) root = project_->root;
  if (std::optional<le::Reason> reason = le::plan_edit(edit, root, documents().docs(), plan)) {
    edit_failed(plan.purpose, *reason, now);
    return;
  }
  plan.id = ++edit_plans_.last_id;
  if (plan.closed_edits.empty()) {
    edit_plan_ready(std::move(plan), now);
    return;
  }
  std::vector<std::string> paths;
  for (const le::ClosedEdits& closed : plan.closed_edits)
    paths.push_back(closed.path);
  const std::uint64_t id = plan.id;
  edit_plans_.waiting.insert_or_assign(id, std::move(plan));
  read_edit_files(id, std::move(paths));
}

void Workbench::edit_files_read(std::uint64_t plan_id, std::vector<le::ReadResult> results,
                                Instant now) {
  auto found = edit_plans_.waiting.find(plan_id);
  if (found == edit_plans_.waiting.end()) return;
  le::EditPlan plan = std::move(found->second);
  edit_plans_.waiting.erase(found);
  for (auto& [path, result] : results) {
    if (const std::string* error = std::get_if<std::string>(&result)) {
      edit_failed(plan.purpose, fmt::format("{} could not be read ({})", path, *error), now);
      return;
    }
    plan.loaded.push_back(
        le::LoadedFile{path, std::move(*std::get<std::unique_ptr<documents::Loaded>>(result))});
  }
  edit_plan_ready(std::move(plan), now);
}

std::expected<std::vector<le::Ready>, le::Reason> Workbench::check_plan(
    const le::EditPlan& plan) const {
  return le::check_plan(plan, documents().docs());
}

void Workbench::edit_plan_ready(le::EditPlan plan, Instant now) {
  std::expected<std::vector<le::Ready>, le::Reason> ready = check_plan(plan);
  if (!ready) {
    edit_failed(plan.purpose, ready.error(), now);
    return;
  }
  if (const auto* suggestion = std::get_if<le::purpose::Suggestion>(&plan.purpose.kind)) {
    std::filesystem::path root = suggestion->root;
    const std::uint64_t id = plan.id;
    edit_plans_.waiting.insert_or_assign(id, std::move(plan));
    // Without a runtime the plan stays stored with no outcome; the runtime
    // logs why it could not start.
    std::shared_ptr<AsyncRuntime> runtime = runtime_handle();
    if (!runtime) return;
    asio::co_spawn(runtime->executor(), le::read_head(std::move(root), inbox_, epoch_, id),
                   asio::detached);
    return;
  }
  if (const auto* rename = std::get_if<le::purpose::Rename>(&plan.purpose.kind)) {
    if (ready->size() > 1 || rename->note) {
      if (question_) {
        edit_failed(plan.purpose, "another dialog is open", now);
        return;
      }
      std::string message = le::rename_preview(*rename, *ready, plan, documents().docs());
      ask(forms::Dialog::refactoring_preview("Rename", std::move(message)), next::ApplyEditPlan{});
      edit_plans_.pending = std::move(plan);
      return;
    }
  }
  commit_plan(std::move(plan), now);
}

void Workbench::edit_head_read(std::uint64_t plan_id, le::HeadResult head, Instant now) {
  auto found = edit_plans_.waiting.find(plan_id);
  if (found == edit_plans_.waiting.end()) return;
  le::EditPlan plan = std::move(found->second);
  edit_plans_.waiting.erase(found);
  const auto* suggestion = std::get_if<le::purpose::Suggestion>(&plan.purpose.kind);
  if (suggestion == nullptr) {
    commit_plan(std::move(plan), now);
    return;
  }
  std::optional<le::Reason> reason;
  if (!project_ || project_->root != suggestion->root) {
    reason = "the project changed meanwhile";
  } else if (std::optional<std::string> running =
                 parts_.git ? parts_.git->running_operation() : std::nullopt) {
    reason = fmt::format("Git is busy ({}); try again when it is done", *running);
  } else {
    reason = le::head_mismatch(head, suggestion->head);
  }
  if (reason) {
    // What the window shows of the repository may be as stale as the plan.
    if (project_) refresh_git(now);
    edit_failed(plan.purpose, *reason, now);
    return;
  }
  commit_plan(std::move(plan), now);
}

void Workbench::commit_plan(le::EditPlan plan, Instant now) {
  // 1. The documents may have changed while the plan waited.
  std::expected<std::vector<le::Ready>, le::Reason> ready = check_plan(plan);
  if (!ready) {
    edit_failed(plan.purpose, ready.error(), now);
    return;
  }
  documents::Documents& docs = documents();
  // 2.
  const std::optional<groups::Tab> was_active = docs.groups().active_tab();
  // 3. Each document takes its edits as one undo step, or not at all.
  std::vector<std::string> failures;
  std::size_t opened = 0;
  for (le::Ready& file : *ready) {
    documents::OpenDocument* document = nullptr;
    std::string path;
    if (file.target == le::Ready::Target::Open) {
      document = &docs.docs()[file.index];
      path = document->path;
    } else {
      le::LoadedFile& loaded = plan.loaded[file.index];
      path = loaded.path;
      add_loaded(documents::OpenDocument(path, std::move(loaded.loaded)));
      ++opened;
      document = docs.get_mut(path);
    }
    if (document != nullptr && document->doc.apply_edits(std::move(file.edits))) {
      document->after_edit();
    } else {
      failures.push_back(std::move(path));
    }
  }
  // 4. Opening tabs must not take the user away from where they were.
  if (opened > 0 && was_active) activate_tab(was_active->view);
  // 5.
  if (!failures.empty()) {
    edit_failed(plan.purpose,
                fmt::format("applying to {} failed unexpectedly; the other files were changed "
                            "(each can be undone on its own)",
                            fmt::join(failures, ", ")),
                now);
    return;
  }
  // 6.
  const std::size_t changed = ready->size();
  if (std::holds_alternative<le::purpose::Rename>(plan.purpose.kind)) {
    if (changed == 0) {
      notify(notify::kInfo, "Nothing to rename.", now);
    } else {
      notify(notify::kInfo,
             fmt::format("Renamed in {} file{}.{}", changed, changed == 1 ? "" : "s",
                         opened > 0 ? " " + le::opened_unsaved(opened) : std::string()),
             now);
    }
  } else if (auto* action = std::get_if<le::purpose::Action>(&plan.purpose.kind)) {
    if (opened > 0) notify(notify::kInfo, le::opened_unsaved(opened), now);
    if (action->command) run_server_command(action->server, std::move(*action->command));
  } else if (const auto* apply = std::get_if<le::purpose::ApplyEdit>(&plan.purpose.kind)) {
    language::Server* server = languages_.state().server(apply->server);
    if (server != nullptr && server->client) {
      server->client->answer_apply_edit(apply->request_id, true, std::nullopt);
    }
  } else if (const auto* suggestion = std::get_if<le::purpose::Suggestion>(&plan.purpose.kind)) {
    notify(notify::kInfo,
           fmt::format("Applied the suggestion to {} in the editor (Undo takes it back). Save, "
                       "commit and push to update the pull request.",
                       suggestion->path),
           now);
    jump_to(picker::Place{suggestion->path, static_cast<std::uint32_t>(suggestion->first_line), 0,
                          core::lsp::PositionEncoding::Utf16});
  }
}

void Workbench::edit_failed(const le::EditPurpose& purpose, std::string_view reason, Instant now) {
  if (const auto* apply = std::get_if<le::purpose::ApplyEdit>(&purpose.kind)) {
    language::Server* server = languages_.state().server(apply->server);
    if (server != nullptr && server->client) {
      server->client->answer_apply_edit(apply->request_id, false, std::string(reason));
    }
  }
  notify(reason == "cancelled" ? notify::kInfo : notify::kWarning, purpose.failed(reason), now);
}

void Workbench::apply_pending_edit(Instant now) {
  std::optional<le::EditPlan> plan = std::exchange(edit_plans_.pending, std::nullopt);
  if (plan) commit_plan(std::move(*plan), now);
}

void Workbench::cancel_pending_edit(Instant now) {
  std::optional<le::EditPlan> plan = std::exchange(edit_plans_.pending, std::nullopt);
  if (plan) edit_failed(plan->purpose, "cancelled", now);
}

void Workbench::run_server_command(std::uint64_t server_id, core::lsp::types::Command command) {
  if (project_) sync_documents();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> snapshot;
  for (const documents::OpenDocument& document : documents().docs())
    snapshot.emplace_back(document.id, document.doc.edit_count);
  language::Server* server = languages_.state().server(server_id);
  if (server == nullptr || !server->running() || !server->client) return;
  core::json::Object params;
  params.add("command", core::json::Value(std::move(command.command)));
  params.add("arguments", core::json::Value(std::move(command.arguments)));
  (void)server->request("workspace/executeCommand", core::json::Value(std::move(params)),
                        language::pending::ServerCommand{std::move(snapshot)});
}

}  // namespace vem::workbench::session
