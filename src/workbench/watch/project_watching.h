#pragma once

// The window's Watching part over the process's file watcher: a project's
// root is watched through the shared hub (or a watcher of its own when it
// overlaps a root the hub already watches), and each batch is handed on as
// the window's ChangeBatch.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/error/core_error.h"
#include "core/watch/fs_change_batch.h"
#include "core/watch/workspace_watcher.h"
#include "workbench/session/message.h"
#include "workbench/session/seams.h"

namespace vem::workbench::watch {

// The running watcher as the window keeps it; dropping it stops watching.
struct WatcherBox final : session::SeamPayload {
  explicit WatcherBox(core::watch::WorkspaceWatcher watcher) : watcher(std::move(watcher)) {}
  core::watch::WorkspaceWatcher watcher;
};

// The window's batch for one of the watcher's batches; its root is left for
// the window to fill in.
session::ChangeBatch change_batch(core::watch::FsChangeBatch batch);

class ProjectWatching final : public session::Watching {
 public:
  // Fails with the watcher's own text ("cannot create watcher: {}" or
  // "cannot watch {}: {}").
  core::Result<std::unique_ptr<session::SeamPayload>> start(
      const std::string& workspace_id, const std::filesystem::path& root,
      std::function<void(session::ChangeBatch)> on_batch) override;
};

}  // namespace vem::workbench::watch
