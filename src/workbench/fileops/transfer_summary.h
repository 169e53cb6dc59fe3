#pragma once

// The one notification that ends a copy, move or undo that ran its steps,
// and the texts of the transfers that end without running any.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/fileops/transfer_execute.h"
#include "core/fileops/transfer_plan.h"
#include "workbench/session/file_ops.h"

namespace vem::workbench::fileops {

struct Summary {
  std::string text;
  std::uint8_t level = 0;  // 0 done, 1 cancelled part-way, 2 something failed
};

// The verb is "Undone: moved back", "Moved", "Duplicated" or "Copied" by the
// operation's kind and origin.
Summary transfer_summary(const session::RunningOp& op, const core::fileops::Report& report);

// "{path}: {reason}" for each refusal, joined with "; ".
std::string refusals_text(std::span<const core::fileops::Refused> refused);

// The label of a transfer: "Copying|Moving {what} to {where}".
std::string transfer_label(core::fileops::TransferKind kind, std::span<const std::string> sources,
                           const std::string& target);

// True when the path or one of its ancestors is in the set; the empty path
// is looked up only as itself.
bool within_any(const std::vector<std::string>& set, const std::string& path);

}  // namespace vem::workbench::fileops
