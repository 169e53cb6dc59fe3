#pragma once

// Running the decided steps of a copy or move: each entry is copied or moved
// without ever replacing anything, tested against the disk again right before
// its step, with progress and cancellation. A copy is built under a hidden
// temporary name beside its destination and renamed into place only when
// complete. Runs on the file-operations worker.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/error/core_error.h"
#include "core/fileops/transfer_plan.h"
#include "core/process/cancel.h"
#include "core/workspace/workspace.h"

namespace vem::core::fileops {

class Trash;

struct Step {
  std::string from;
  std::string to;  // final name included

  friend bool operator==(const Step&, const Step&) = default;
};

// What the workbench derives from a plan and the user's answers.
struct Resolved {
  std::vector<std::string> trash;  // entries in the way, trashed before the steps
  std::vector<Step> steps;         // in plan order
  std::vector<std::string> skipped;
};

struct Report {
  std::vector<std::pair<std::string, std::string>> done;    // (from, to), in step order
  std::vector<std::pair<std::string, std::string>> failed;  // (from, reason); left in place
  std::vector<std::string> not_started;                     // cancelled before or during
  std::vector<std::string> warnings;  // moves done that left part of their source behind
  bool cancelled = false;
};

struct Progress {
  std::string current;  // the `from` of the step in work
  std::uint64_t steps_done = 0;
  std::uint64_t steps_total = 0;
  std::uint64_t entries_done = 0;  // files and links; folders are not counted
  std::uint64_t entries_total = 0;
  std::uint64_t bytes_done = 0;  // of regular files
  std::uint64_t bytes_total = 0;
};

// Called on the worker, possibly many times a second; must not block.
using ProgressCallback = std::function<void(const Progress&)>;

// Runs the steps in order. A failing step is recorded and the next one runs;
// cancellation stops before the next step or inside a copy. A move between
// file systems copies first and then removes the source: into the trash when
// one is given and accepts it, else for good, links never followed.
Report execute(const workspace::Workspace& workspace, TransferKind kind,
               const std::vector<Step>& steps, const process::Cancel& token,
               const ProgressCallback& callback, Trash* trash = nullptr);

// The test right before a step: its source entry and its destination's
// absolute path, or the reason it may not run now.
Result<std::pair<std::filesystem::path, std::filesystem::path>> check_step(
    const workspace::Workspace& workspace, const Step& step);

// Copies the entry (a folder with everything below it; a link as the link) to
// `to`, which must not exist. Files keep their permission bits, without
// setuid and setgid, and modification time; folders keep their permission
// bits. Cancellation gives CoreError::Cancelled.
Status copy_tree(const std::filesystem::path& from, const std::filesystem::path& to,
                 const process::Cancel& token, Progress& progress,
                 const ProgressCallback& callback);

}  // namespace vem::core::fileops
