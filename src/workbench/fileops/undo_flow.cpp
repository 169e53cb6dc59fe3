// Taking back the newest recorded rename, move, copy or new entry, as long
// as the entries are still the ones the operation left.

#include <fmt/format.h>

#include "core/fileops/identity.h"
#include "core/fileops/project_paths.h"
#include "core/fileops/undo_record.h"
#include "workbench/fileops/flow_texts.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace cf = core::fileops;
namespace fo = workbench::fileops;

constexpr std::string_view kUndoChangedSince = "it changed since; left as it is";
constexpr std::string_view kUndoUnsavedAtOldPlace =
    "a document with unsaved changes is open at its old place";

}  // namespace

void Workbench::undo_file_op(Instant now) {
  if (file_ops_.busy()) {
    notify(notify::kInfo, std::string(fo::kAnotherFileOperation), now);
    return;
  }
  std::optional<cf::UndoEntry> entry = file_ops_.history.take_newest();
  if (!entry) {
    notify(notify::kInfo, "No file operation to undo.", now);
    return;
  }
  if (!workspace_) return;
  const std::string label = fmt::format("Undo: {}", entry->label);
  if (const cf::MoveBack* back = std::get_if<cf::MoveBack>(&entry->action)) {
    std::vector<cf::Refused> refused;
    std::vector<cf::Step> steps;
    for (const cf::MovedEntry& moved : back->entries) {
      const std::optional<cf::Identity> current = cf::identity(*workspace_, moved.now_at);
      if (!current) {
        refused.push_back({moved.now_at, std::string(kUndoChangedSince)});
        continue;
      }
      bool blocked = false;
      for (const documents::OpenDocument& document : documents().docs()) {
        if (!cf::is_within(document.path, moved.was_at) ||
            cf::is_within(document.path, moved.now_at)) {
          continue;
        }
        if (document.dirty() || document.disk_state == documents::DiskState::Deleted) {
          blocked = true;
        }
      }
      if (blocked) {
        refused.push_back({moved.now_at, std::string(kUndoUnsavedAtOldPlace)});
        continue;
      }
      if (!cf::same_for_move_back(moved.identity, *current)) {
        refused.push_back({moved.now_at, std::string(kUndoChangedSince)});
        continue;
      }
      steps.push_back({moved.now_at, moved.was_at});
    }
    begin_op(OpKind::Undo, label, {}, now);
    file_ops_.running->refused = std::move(refused);
    file_ops_.running->steps = std::move(steps);
    file_op_execute();
    return;
  }
  const cf::TrashCreated& created = std::get<cf::TrashCreated>(entry->action);
  std::vector<std::string> unchanged;
  std::string changed;
  for (const cf::CreatedEntry& made : created.entries) {
    const std::optional<cf::Identity> current = cf::identity(*workspace_, made.path);
    if (current && cf::unchanged_since_created(made.identity, *current)) {
      unchanged.push_back(made.path);
    } else {
      changed += (changed.empty() ? "" : ", ") + made.path;
    }
  }
  if (!changed.empty()) {
    notify(notify::kWarning,
           fmt::format("Not undone for {}: changed since, left as it is.", changed), now);
  }
  if (unchanged.empty()) return;
  const std::uint64_t id = begin_op(OpKind::Undo, label, {}, now);
  RunningOp& op = *file_ops_.running;
  op.phase = kPhaseTrashing;
  op.progress.entries_total = unchanged.size();
  for (const std::string& path : unchanged) {
    if (const std::optional<cf::Identity> current = cf::identity(*workspace_, path);
        current && current->is_folder) {
      op.folders.insert(path);
    }
    op.waiting_for_trash.insert(path);
  }
  for (const std::string& path : unchanged)
    queue_trash(path, id);
  if (inbox_.waker()) inbox_.waker()->wake();
}

}  // namespace vem::workbench::session
