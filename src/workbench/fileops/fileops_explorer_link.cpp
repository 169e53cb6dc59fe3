// Where the file operations meet the window's Project Explorer: its model,
// its file clipboard and its folder listing.

#include "workbench/session/workbench.h"

namespace vem::workbench::session {

explorer::Explorer* Workbench::file_op_explorer() {
  return explorer();
}

std::optional<explorer::FileClipboard>* Workbench::file_op_clipboard() {
  return &file_clipboard();
}

void Workbench::file_op_list_dirs(std::vector<std::string> folders) {
  list_dirs(std::move(folders));
}

}  // namespace vem::workbench::session
