#pragma once

// Turning a kept plan and the user's collision answers into the steps the
// worker runs, the entries in the way that go to the trash first, the
// sources left out, and the items refused because a Replace would harm the
// operation itself or an unsaved document.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/error/core_error.h"
#include "core/fileops/transfer_execute.h"
#include "core/fileops/transfer_plan.h"
#include "workbench/fileops/collision_prompt.h"

namespace vem::workbench::fileops {

struct Decided {
  core::fileops::Resolved resolved;
  std::vector<core::fileops::Refused> refused;
};

// `target_dir` is the plan's target resolved on disk (Keep Both looks for a
// free name there). Fails only when no free name is left for a Keep Both.
core::Result<Decided> decide_steps(const core::fileops::Plan& plan,
                                   std::span<const std::uint8_t> decisions,
                                   const std::filesystem::path& target_dir,
                                   std::span<const DocumentFacts> documents);

// The steps of a transfer after some entries in the way failed to go to the
// trash: each step into such a place is refused instead of run.
void drop_steps_into_untrashed(std::vector<core::fileops::Step>& steps,
                               std::span<const std::pair<std::string, std::string>> trash_failures,
                               std::vector<core::fileops::Refused>& refused);

}  // namespace vem::workbench::fileops
