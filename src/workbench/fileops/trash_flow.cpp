// Deleting entries by moving them to the desktop's trash, one request per
// entry after a confirmation, and the answers that also finish the trashing
// phase of a replace or of an undo.

#include <fmt/format.h>

#include "core/fileops/project_paths.h"
#include "workbench/fileops/delete_question.h"
#include "workbench/fileops/explorer_follow.h"
#include "workbench/fileops/flow_texts.h"
#include "workbench/fileops/transfer_summary.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace cf = core::fileops;
namespace fo = workbench::fileops;

std::string trash_label(const std::vector<next::TrashEntry>& entries) {
  if (entries.size() == 1) {
    return fmt::format("Moving \"{}\" to the trash", cf::name_of(entries.front().path));
  }
  return fmt::format("Moving {} items to the trash", entries.size());
}

}  // namespace

void Workbench::request_delete(std::string path, bool folder, Instant now) {
  request_delete_entries({explorer::FilterMatch{std::move(path), folder}}, now);
}

void Workbench::request_delete_entries(std::vector<explorer::FilterMatch> targets, Instant now) {
  (void)now;
  std::vector<next::TrashEntry> entries;
  for (explorer::FilterMatch& target : targets) {
    if (!target.path.empty()) entries.push_back({std::move(target.path), target.is_folder});
  }
  if (entries.empty() || !workspace_ || question_) return;
  std::vector<fo::AffectedDocument> affected;
  for (const documents::OpenDocument& document : documents().docs())
    affected.push_back({document.path, document.dirty()});
  forms::Dialog dialog = fo::delete_question(entries, affected);
  ask(std::move(dialog), next::TrashEntries{std::move(entries)});
}

void Workbench::start_trash_op(const std::vector<next::TrashEntry>& entries, Instant now) {
  if (file_ops_.busy()) {
    notify(notify::kInfo, std::string(fo::kAnotherFileOperation), now);
    return;
  }
  if (entries.empty()) return;
  const std::uint64_t id = begin_op(OpKind::Trash, trash_label(entries), {}, now);
  RunningOp& op = *file_ops_.running;
  op.phase = kPhaseTrashing;
  for (const next::TrashEntry& entry : entries) {
    if (entry.folder) op.folders.insert(entry.path);
    op.waiting_for_trash.insert(entry.path);
  }
  op.progress.entries_total = entries.size();
  for (const next::TrashEntry& entry : entries)
    queue_trash(entry.path, id);
  if (inbox_.waker()) inbox_.waker()->wake();
}

void Workbench::file_op_trashed(std::uint64_t op_id, std::string path,
                                std::optional<std::string> error, Instant now) {
  if (!file_ops_.running || file_ops_.running->id != op_id) return;
  RunningOp& op = *file_ops_.running;
  // An answer that was not asked for (or came twice) changes nothing.
  if (op.waiting_for_trash.erase(path) == 0) return;
  ++op.progress.entries_done;
  if (error) {
    op.trash_failures.emplace_back(std::move(path), std::move(*error));
  } else {
    op.trashed.push_back(std::move(path));
  }
  if (!op.waiting_for_trash.empty()) return;
  if (op.kind == OpKind::Copy || op.kind == OpKind::Move) {
    file_op_execute();
  } else {
    finish_trash_op(now);
  }
}

void Workbench::finish_trash_op(Instant now) {
  std::optional<RunningOp> ended = std::exchange(file_ops_.running, std::nullopt);
  if (!ended) return;
  const RunningOp& op = *ended;
  if (std::optional<explorer::FileClipboard>* clipboard = file_op_clipboard()) {
    explorer::prune_clipboard_below(*clipboard, op.trashed);
  }
  if (explorer::Explorer* model = file_op_explorer()) {
    file_op_list_dirs(fo::folders_after_trash(*model, op.trashed));
  }
  if (workspace_) {
    refresh_git(now);
    if (inbox_.waker()) inbox_.waker()->wake();
    std::vector<core::lsp::file_ops::FileEvent> events;
    for (const std::string& path : op.trashed) {
      if (auto absolute = workspace_->resolve(path)) {
        events.push_back(core::lsp::file_ops::event::Delete{*absolute, op.folders.contains(path)});
      }
    }
    language_file_events(std::move(events));
  }
  if (op.trash_failures.empty()) {
    const std::string what = op.trashed.size() == 1
                                 ? fmt::format("\"{}\"", cf::name_of(op.trashed.front()))
                                 : fmt::format("{} items", op.trashed.size());
    notify(notify::kInfo,
           fmt::format("{} {} to the trash.", op.kind == OpKind::Undo ? "Undone: moved" : "Moved",
                       what),
           now);
    return;
  }
  std::vector<cf::Refused> failures;
  for (const auto& [path, reason] : op.trash_failures)
    failures.push_back({path, reason});
  notify(notify::kError,
         fmt::format("{} of {} moved to the trash; nothing was deleted for good. Not moved: {}",
                     op.trashed.size(), op.trashed.size() + op.trash_failures.size(),
                     fo::refusals_text(failures)),
         now);
}

}  // namespace vem::workbench::session
