#pragma once

// The window's one long file operation and the lock it puts on paths while it
// runs. Planning, collisions and the work itself belong to the file
// operations subsystem; this is the record and its lock rule.

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/process/cancel.h"

namespace vem::workbench::session {

struct Progress {
  std::string text;
  std::uint64_t entries_done = 0, entries_total = 0;
  std::uint64_t files_done = 0, files_total = 0;
  std::uint64_t bytes_done = 0, bytes_total = 0;
};

enum class OpKind : std::uint8_t { Copy, Move, Rename, Create, Trash, Undo };

struct RunningOp {
  std::string title;
  Progress progress;
  std::vector<std::string> locked;
  std::vector<std::string> paths;
  std::vector<std::pair<std::string, std::string>> trash_failures;
  std::vector<std::string> trashed;
  std::chrono::steady_clock::time_point started;
  core::process::Cancel cancel;
  std::set<std::string> waiting_for_trash;
  std::set<std::string> folders;
  std::uint64_t id = 0;
  bool cancel_requested = false;
  std::uint8_t phase = 0;  // 0 planning, 1 collisions, 2 trash, 3 running
  std::optional<std::uint8_t> origin;
  OpKind kind = OpKind::Copy;
};

struct FileOps {
  std::optional<RunningOp> running;
  bool collision_waiting = false;
  std::set<std::uint64_t> deferred_writes;
  std::uint64_t counter = 0;
};

// True when `path` equals a locked path or lies below one ("/" after it); an
// empty locked path locks everything. Byte comparison, no normalisation.
bool is_locked(const std::vector<std::string>& locked, std::string_view path);

}  // namespace vem::workbench::session
