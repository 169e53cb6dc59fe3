// The three file operations the explorer's commands and drag and drop start.
// Their flow (planning, collisions, the trash and undo) belongs to the window's
// file operations; until it is part of the window they are logged and
// nothing changes on disk.

#include "core/log/log.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

constexpr std::string_view kFileOpSeamTarget = "vem_workbench::session::fileops";

void file_operation_not_available(std::string_view operation) {
  core::log::debug(kFileOpSeamTarget, "file operation not available yet",
                   {core::log::field("operation", operation)});
}

}  // namespace

void Workbench::transfer(explorer::TransferRequest request, Instant now) {
  (void)request;
  (void)now;
  file_operation_not_available("transfer");
}

void Workbench::request_delete_entries(std::vector<explorer::FilterMatch> targets, Instant now) {
  (void)targets;
  (void)now;
  file_operation_not_available("delete");
}

void Workbench::undo_file_op(Instant now) {
  (void)now;
  file_operation_not_available("undo");
}

}  // namespace vem::workbench::session
