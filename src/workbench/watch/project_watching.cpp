#include "workbench/watch/project_watching.h"

#include <utility>

namespace vem::workbench::watch {

session::ChangeBatch change_batch(core::watch::FsChangeBatch batch) {
  session::ChangeBatch change;
  change.paths = std::move(batch.paths);
  change.rescan = batch.rescan;
  change.git = batch.git_changed;
  return change;
}

core::Result<std::unique_ptr<session::SeamPayload>> ProjectWatching::start(
    const std::string& workspace_id, const std::filesystem::path& root,
    std::function<void(session::ChangeBatch)> on_batch) {
  // The callback runs on the debouncer's thread, possibly under the hub's
  // subscriber lock: it converts and posts, nothing more.
  core::Result<core::watch::WorkspaceWatcher> started = core::watch::WorkspaceWatcher::start(
      workspace_id, root, [on_batch = std::move(on_batch)](core::watch::FsChangeBatch batch) {
        on_batch(change_batch(std::move(batch)));
      });
  if (!started) return core::fail(started.error());
  return std::make_unique<WatcherBox>(std::move(*started));
}

}  // namespace vem::workbench::watch
