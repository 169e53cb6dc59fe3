// The document side of multi-file edits: the files a plan changes that are
// not open are read as opening them would read them, off the UI thread.

#include "workbench/session/workbench.h"

namespace vem::workbench::session {

void Workbench::read_edit_files(std::uint64_t plan, std::vector<std::string> paths) {
  // Without a project no path of a plan can be inside one: planning refused
  // every file already.
  if (!workspace_) return;
  io_.run([inbox = inbox_, plan, paths = std::move(paths), tab_size = settings_.editor_tab_size,
           insert_spaces = settings_.editor_insert_spaces, workspace = workspace_, epoch = epoch_] {
    auto read = std::make_unique<lang_edit::EditFilesRead>();
    read->plan = plan;
    for (const std::string& path : paths) {
      std::variant<std::unique_ptr<documents::Loaded>, LoadError> result =
          read_for_opening(*workspace, path, tab_size, insert_spaces);
      if (auto* loaded = std::get_if<std::unique_ptr<documents::Loaded>>(&result)) {
        read->files.emplace_back(path, std::move(*loaded));
      } else {
        read->files.emplace_back(path, std::move(std::get<LoadError>(result).text));
      }
    }
    inbox.send(Message::seam(MessageKind::EditFilesRead, epoch, std::move(read)));
  });
}

}  // namespace vem::workbench::session
