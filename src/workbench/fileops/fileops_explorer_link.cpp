// Where the file operations meet the window's Project Explorer: its model,
// its file clipboard and its folder listing. The explorer is not part of the
// window in this build, so there is no model to update and no clipboard to
// prune; the window's explorer connects these three when it lands.

#include "workbench/session/workbench.h"

namespace vem::workbench::session {

explorer::Explorer* Workbench::file_op_explorer() {
  return nullptr;
}

std::optional<explorer::FileClipboard>* Workbench::file_op_clipboard() {
  return nullptr;
}

void Workbench::file_op_list_dirs(std::vector<std::string> folders) {
  (void)folders;
}

}  // namespace vem::workbench::session
