// The window's copy, move and duplicate: planning on "vem-fileops", the
// collision questions, the decided steps, the trash for entries in the way,
// and the execute job with its throttled progress.

#include <chrono>

#include <fmt/format.h>

#include "core/fileops/identity.h"
#include "core/fileops/project_paths.h"
#include "core/fileops/real_entry.h"
#include "core/fileops/transfer_execute.h"
#include "core/fileops/transfer_plan.h"
#include "workbench/fileops/flow_texts.h"
#include "workbench/fileops/resolve_steps.h"
#include "workbench/fileops/transfer_summary.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace cf = core::fileops;
namespace fo = workbench::fileops;

constexpr std::chrono::milliseconds kProgressEvery{100};

cf::TransferKind core_kind(explorer::TransferKind kind) {
  return kind == explorer::TransferKind::Copy ? cf::TransferKind::Copy : cf::TransferKind::Move;
}

TransferOrigin origin_of(explorer::TransferOrigin origin) {
  switch (origin) {
    case explorer::TransferOrigin::Paste:
      return TransferOrigin::Paste;
    case explorer::TransferOrigin::Drop:
      return TransferOrigin::Drop;
    case explorer::TransferOrigin::Duplicate:
      return TransferOrigin::Duplicate;
    case explorer::TransferOrigin::MoveForm:
      return TransferOrigin::MoveForm;
  }
  return TransferOrigin::Paste;
}

}  // namespace

void Workbench::transfer(explorer::TransferRequest request, Instant now) {
  std::vector<std::string> sources = cf::normalize_sources(request.sources);
  if (sources.empty()) return;
  if (file_ops_.busy()) {
    notify(notify::kInfo, std::string(fo::kAnotherFileOperation), now);
    return;
  }
  if (!workspace_) return;
  const cf::TransferKind kind = core_kind(request.kind);
  std::string target(cf::trim_slashes(request.folder));
  const std::uint64_t id = begin_op(kind == cf::TransferKind::Copy ? OpKind::Copy : OpKind::Move,
                                    fo::transfer_label(kind, sources, target), {}, now);
  file_ops_.running->origin = origin_of(request.origin);
  fileops_.run([inbox = inbox_, sources = std::move(sources), target = std::move(target),
                workspace = workspace_, kind, generation = epoch_, id] {
    core::Result<cf::Plan> plan = cf::plan_transfer(*workspace, sources, target, kind);
    fo::event::Planned planned;
    if (plan) {
      planned.result = std::move(*plan);
    } else {
      planned.result = forms::form_error(plan.error());
    }
    inbox.send(fo::file_op_message(generation, id, std::move(planned)));
  });
}

void Workbench::handle_file_op(std::uint64_t op, fo::FileOpEvent event, Instant now) {
  if (!file_ops_.running || file_ops_.running->id != op) return;
  std::visit(
      [&](auto& happened) {
        using T = std::decay_t<decltype(happened)>;
        if constexpr (std::is_same_v<T, fo::event::Planned>) {
          apply_planned(std::move(happened), now);
        } else if constexpr (std::is_same_v<T, fo::event::Progress>) {
          Progress& shown = file_ops_.running->progress;
          const cf::Progress& got = happened.progress;
          shown.text = got.current;
          shown.files_done = got.steps_done;
          shown.files_total = got.steps_total;
          shown.entries_done = got.entries_done;
          shown.entries_total = got.entries_total;
          shown.bytes_done = got.bytes_done;
          shown.bytes_total = got.bytes_total;
        } else if constexpr (std::is_same_v<T, fo::event::Executed>) {
          apply_executed(std::move(happened), now);
        } else if constexpr (std::is_same_v<T, fo::event::RenameFinished>) {
          apply_renamed(std::move(happened), now);
        } else if constexpr (std::is_same_v<T, fo::event::CreateFinished>) {
          apply_created(std::move(happened), now);
        }
      },
      event);
}

void Workbench::drop_file_op(std::string_view text, std::uint8_t level, Instant now) {
  (void)end_op();
  file_ops_.prompt.reset();
  file_ops_.decisions.clear();
  notify(level, std::string(text), now);
}

void Workbench::apply_planned(fo::event::Planned planned, Instant now) {
  if (const std::string* error = std::get_if<std::string>(&planned.result)) {
    drop_file_op(fmt::format("Nothing was changed: {}", *error), notify::kError, now);
    return;
  }
  cf::Plan& plan = std::get<cf::Plan>(planned.result);
  RunningOp& op = *file_ops_.running;
  if (op.cancel_requested) {
    drop_file_op("Cancelled: nothing was changed.", notify::kInfo, now);
    return;
  }
  op.refused = plan.refused;
  if (plan.items.empty()) {
    drop_file_op(plan.refused.empty()
                     ? std::string("Nothing to do: the entries are already there.")
                     : fmt::format("Nothing was changed. {}", fo::refusals_text(plan.refused)),
                 notify::kInfo, now);
    return;
  }
  file_ops_.decisions.assign(plan.items.size(), fo::kUndecided);
  op.plan = std::move(plan);
  op.phase = kPhasePrompting;
  if (!prompt_next_collision()) file_op_resolve(now);
}

std::vector<fo::DocumentFacts> Workbench::document_facts() const {
  std::vector<fo::DocumentFacts> facts;
  for (const documents::OpenDocument& document : documents().docs()) {
    facts.push_back({document.path, document.name,
                     document.dirty() || document.disk_state == documents::DiskState::Deleted});
  }
  return facts;
}

void Workbench::file_op_resolve(Instant now) {
  if (!workspace_) return;
  std::vector<std::uint8_t> decisions = std::exchange(file_ops_.decisions, {});
  if (!file_ops_.running || !file_ops_.running->plan) return;
  RunningOp& op = *file_ops_.running;
  const std::vector<fo::DocumentFacts> facts = document_facts();
  core::Result<std::filesystem::path> target = cf::real_dir(*workspace_, op.plan->target);
  if (!target) {
    drop_file_op(fmt::format("Nothing was changed: {}", target.error().to_string()), notify::kError,
                 now);
    return;
  }
  core::Result<fo::Decided> decided = fo::decide_steps(*op.plan, decisions, *target, facts);
  if (!decided) {
    drop_file_op(fmt::format("Nothing was changed: {}", decided.error().to_string()),
                 notify::kError, now);
    return;
  }
  op.refused.insert(op.refused.end(), decided->refused.begin(), decided->refused.end());
  op.steps = std::move(decided->resolved.steps);
  op.skipped = std::move(decided->resolved.skipped);
  op.plan.reset();
  if (op.steps.empty()) {
    std::string text = "Nothing was changed.";
    if (!op.skipped.empty()) {
      std::string skipped;
      for (const std::string& path : op.skipped)
        skipped += (skipped.empty() ? "" : ", ") + path;
      text += fmt::format(" Skipped: {}.", skipped);
    }
    if (!op.refused.empty()) text += " " + fo::refusals_text(op.refused);
    drop_file_op(text, notify::kInfo, now);
    return;
  }
  const std::vector<std::string>& trash = decided->resolved.trash;
  if (trash.empty()) {
    file_op_execute();
    return;
  }
  op.phase = kPhaseTrashing;
  op.waiting_for_trash = std::set<std::string>(trash.begin(), trash.end());
  for (const std::string& path : trash)
    queue_trash(path, op.id);
  if (inbox_.waker()) inbox_.waker()->wake();
}

void Workbench::file_op_execute() {
  if (!workspace_ || !file_ops_.running) return;
  RunningOp& op = *file_ops_.running;
  fo::drop_steps_into_untrashed(op.steps, op.trash_failures, op.refused);
  op.phase = kPhaseRunning;
  op.progress.files_total = op.steps.size();
  op.locked.clear();
  for (const cf::Step& step : op.steps)
    op.locked.push_back(step.to);
  if (op.kind != OpKind::Copy) {
    for (const cf::Step& step : op.steps)
      op.locked.push_back(step.from);
  }
  const cf::TransferKind kind =
      op.kind == OpKind::Copy ? cf::TransferKind::Copy : cf::TransferKind::Move;
  Job job = [inbox = inbox_, steps = op.steps, workspace = workspace_, cancel = op.cancel, kind,
             generation = epoch_, id = op.id] {
    Clock::time_point last = Clock::now() - kProgressEvery;
    cf::Report report = cf::execute(*workspace, kind, steps, cancel, [&](const cf::Progress& p) {
      const Clock::time_point at = Clock::now();
      if (at < last || at - last < kProgressEvery) return;
      last = at;
      inbox.send(fo::file_op_message(generation, id, fo::event::Progress{p}));
    });
    fo::event::Executed executed;
    for (const auto& [from, to] : report.done)
      executed.identities.push_back(cf::identity(*workspace, to));
    executed.report = std::move(report);
    inbox.send(fo::file_op_message(generation, id, std::move(executed)));
  };
  if (kind == cf::TransferKind::Copy) {
    fileops_.run(std::move(job));
  } else {
    run_on_file_worker(op.id, std::move(job), true);
  }
}

void Workbench::run_on_file_worker(std::uint64_t op, Job job, bool through_io) {
  (void)op;
  if (!through_io) {
    fileops_.run(std::move(job));
    return;
  }
  // The writes queued on "vem-io" before it finish before the entries move.
  io_.run([next = fileops_.handle(), job = std::move(job)]() mutable { next.run(std::move(job)); });
}

bool Workbench::file_op_cancellable() const {
  if (!file_ops_.running) return false;
  const RunningOp& op = *file_ops_.running;
  return (op.kind == OpKind::Copy || op.kind == OpKind::Move) &&
         (op.phase == kPhasePlanning || op.phase == kPhaseRunning) && !op.cancel_requested;
}

void Workbench::cancel_file_op() {
  if (!file_op_cancellable()) return;
  file_ops_.running->cancel_requested = true;
  file_ops_.running->cancel.cancel();
}

}  // namespace vem::workbench::session
