#include "workbench/fileops/file_op_event.h"

#include <memory>

namespace vem::workbench::fileops {

session::Message file_op_message(std::uint64_t generation, std::uint64_t op, FileOpEvent event) {
  return session::Message::seam(session::MessageKind::FileOpUpdate, generation,
                                std::make_unique<FileOpMessage>(op, std::move(event)));
}

}  // namespace vem::workbench::fileops
