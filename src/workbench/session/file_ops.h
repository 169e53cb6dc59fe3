#pragma once

// The window's one long file operation, the lock it puts on paths while it
// runs, the collision question it may wait on and the undo history of the
// finished ones. The flow that drives them is in workbench/fileops.

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fileops/transfer_execute.h"
#include "core/fileops/transfer_plan.h"
#include "core/fileops/undo_record.h"
#include "core/process/cancel.h"
#include "workbench/fileops/collision_prompt.h"

namespace vem::workbench::session {

// What the explorer's progress strip shows: `text` is the entry in work,
// `files` counts the steps (or, for a deletion, the answered entries),
// `entries` the files and links copied, `bytes` the bytes of regular files.
struct Progress {
  std::string text;
  std::uint64_t entries_done = 0, entries_total = 0;
  std::uint64_t files_done = 0, files_total = 0;
  std::uint64_t bytes_done = 0, bytes_total = 0;
};

enum class OpKind : std::uint8_t { Copy, Move, Rename, Create, Trash, Undo };

// Which command started a copy or move.
enum class TransferOrigin : std::uint8_t { Paste = 0, Drop = 1, MoveForm = 2, Duplicate = 3 };

// The phases of a running operation (the `phase` byte).
inline constexpr std::uint8_t kPhasePlanning = 0;
inline constexpr std::uint8_t kPhasePrompting = 1;
inline constexpr std::uint8_t kPhaseTrashing = 2;
inline constexpr std::uint8_t kPhaseRunning = 3;

struct RunningOp {
  std::string title;  // what it does; also the label of its undo entry
  Progress progress;
  std::vector<std::string> locked;
  std::vector<std::string> paths;
  std::vector<std::pair<std::string, std::string>> trash_failures;
  std::vector<std::string> trashed;
  std::chrono::steady_clock::time_point started;
  core::process::Cancel cancel;
  std::set<std::string> waiting_for_trash;
  std::set<std::string> folders;  // of a deletion: the entries that are folders
  std::vector<core::fileops::Step> steps;
  std::vector<std::string> skipped;
  std::vector<core::fileops::Refused> refused;
  std::optional<core::fileops::Plan> plan;  // kept while the collisions are answered
  std::uint64_t id = 0;
  bool cancel_requested = false;
  std::uint8_t phase = kPhasePlanning;
  std::optional<TransferOrigin> origin;
  OpKind kind = OpKind::Copy;
};

struct FileOps {
  std::optional<RunningOp> running;
  std::optional<fileops::CollisionPrompt> prompt;
  // One answer per item of the kept plan; kUndecided until answered.
  std::vector<std::uint8_t> decisions;
  core::fileops::UndoHistory history;
  std::set<std::uint64_t> deferred_writes;
  std::uint64_t counter = 0;

  // Another operation may not start while one runs or a question waits.
  bool busy() const { return running.has_value() || prompt.has_value(); }
};

// True when `path` equals a locked path or lies below one ("/" after it); an
// empty locked path locks everything. Byte comparison, no normalisation.
bool is_locked(const std::vector<std::string>& locked, std::string_view path);

}  // namespace vem::workbench::session
