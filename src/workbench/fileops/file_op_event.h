#pragma once

// What a file-operation job on a worker sends back to its window: one event
// per message, with the window's workspace generation (the message's epoch)
// and the operation id, so that answers for another project or an operation
// that ended are dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/fileops/entry_change.h"
#include "core/fileops/identity.h"
#include "core/fileops/transfer_execute.h"
#include "core/fileops/transfer_plan.h"
#include "workbench/session/message.h"

namespace vem::workbench::fileops {

namespace event {
// The plan, or the text of the error that kept it from being made.
struct Planned {
  std::variant<core::fileops::Plan, std::string> result;
};
struct Progress {
  core::fileops::Progress progress;
};
// The report and one identity per done pair, in the same order.
struct Executed {
  core::fileops::Report report;
  std::vector<std::optional<core::fileops::Identity>> identities;
};
struct RenameFinished {
  std::variant<std::pair<std::string, std::optional<core::fileops::Identity>>, std::string> result;
};
struct CreateFinished {
  std::variant<std::pair<core::fileops::Created, std::optional<core::fileops::Identity>>,
               std::string>
      result;
};
}  // namespace event

using FileOpEvent = std::variant<event::Planned, event::Progress, event::Executed,
                                 event::RenameFinished, event::CreateFinished>;

// The boxed payload of a FileOpUpdate message.
struct FileOpMessage final : session::SeamPayload {
  FileOpMessage(std::uint64_t op_id, FileOpEvent op_event)
      : op(op_id), event(std::move(op_event)) {}
  std::uint64_t op = 0;
  FileOpEvent event;
};

// The message that carries the event to the window.
session::Message file_op_message(std::uint64_t generation, std::uint64_t op, FileOpEvent event);

}  // namespace vem::workbench::fileops
