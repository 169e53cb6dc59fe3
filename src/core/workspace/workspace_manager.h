#pragma once

// The workspaces a window has opened, by id. A window shows at most one
// project: it registers the folder it opens and then closes the one it held.

#include <filesystem>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {

class WorkspaceManager {
 public:
  // Opens the folder (Workspace::open, whose error is returned unchanged) and
  // registers it. Opening one folder twice gives two workspaces, both registered.
  Result<std::shared_ptr<const Workspace>> open(const std::filesystem::path& path);

  // Unregisters the workspace with this id and returns it; nothing when no
  // workspace has it. Jobs that still hold the workspace keep using it.
  std::shared_ptr<const Workspace> close(std::string_view id);

 private:
  // Held only while the map changes; no other lock is taken meanwhile.
  std::shared_mutex mutex_;
  std::map<std::string, std::shared_ptr<const Workspace>, std::less<>> workspaces_;
};

}  // namespace vem::core::workspace
