// What the window does once the steps of a copy, move or undo have run:
// documents follow moved files, the operation ends, the explorer shows and
// selects the results, the file clipboard is pruned, git and the language
// servers hear of it, the undo entry is recorded and one summary is shown.

#include <fmt/format.h>

#include "core/fileops/project_paths.h"
#include "core/fileops/undo_record.h"
#include "workbench/fileops/explorer_follow.h"
#include "workbench/fileops/transfer_summary.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace cf = core::fileops;
namespace fo = workbench::fileops;

}  // namespace

void Workbench::apply_executed(fo::event::Executed executed, Instant now) {
  const cf::Report& report = executed.report;
  const bool moving =
      file_ops_.running->kind == OpKind::Move || file_ops_.running->kind == OpKind::Undo;
  if (moving) retarget_documents(report.done);
  std::optional<RunningOp> ended = end_op();
  if (!ended) return;
  const RunningOp& op = *ended;

  if (explorer::Explorer* model = file_op_explorer()) {
    file_op_list_dirs(fo::explorer_after_transfer(*model, moving, report.done));
  }
  if (std::optional<explorer::FileClipboard>* clipboard = file_op_clipboard()) {
    if (op.origin == TransferOrigin::Paste && *clipboard && (*clipboard)->cut) {
      std::vector<std::string> moved_to;
      for (const auto& [from, to] : report.done)
        moved_to.push_back(to);
      explorer::prune_clipboard_exact(*clipboard, moved_to);
    }
    if (!op.trashed.empty()) explorer::prune_clipboard_below(*clipboard, op.trashed);
  }
  if (workspace_) {
    refresh_git(now);
    if (inbox_.waker()) inbox_.waker()->wake();
    std::vector<core::lsp::file_ops::FileEvent> events;
    for (const auto& [from, to] : report.done) {
      core::Result<std::filesystem::path> target = workspace_->resolve(to);
      if (!target) continue;
      std::error_code error;
      const bool folder = std::filesystem::is_directory(*target, error);
      if (moving) {
        core::Result<std::filesystem::path> source = workspace_->resolve(from);
        if (!source) continue;
        events.push_back(core::lsp::file_ops::event::Rename{*source, *target, folder});
      } else {
        events.push_back(core::lsp::file_ops::event::Create{*target, folder});
      }
    }
    language_file_events(std::move(events));
  }
  if (op.kind != OpKind::Undo && !report.done.empty()) {
    if (moving) {
      cf::MoveBack back;
      for (std::size_t i = 0; i < report.done.size(); ++i) {
        if (i < executed.identities.size() && executed.identities[i]) {
          back.entries.push_back(
              {report.done[i].second, report.done[i].first, *executed.identities[i]});
        }
      }
      file_ops_.history.record({std::move(back), op.title});
    } else {
      cf::TrashCreated created;
      for (std::size_t i = 0; i < report.done.size(); ++i) {
        if (i < executed.identities.size() && executed.identities[i]) {
          created.entries.push_back({report.done[i].second, *executed.identities[i]});
        }
      }
      file_ops_.history.record({std::move(created), op.title});
    }
  }
  const fo::Summary summary = fo::transfer_summary(op, report);
  notify(summary.level, summary.text, now);
}

}  // namespace vem::workbench::session
