#include "core/workspace/workspace_manager.h"

#include <mutex>

namespace vem::core::workspace {

Result<std::shared_ptr<const Workspace>> WorkspaceManager::open(const std::filesystem::path& path) {
  // The file-system work happens before the lock is taken.
  Result<Workspace> opened = Workspace::open(path);
  if (!opened) return fail(std::move(opened.error()));
  auto workspace = std::make_shared<const Workspace>(std::move(*opened));
  std::unique_lock lock(mutex_);
  workspaces_.insert_or_assign(workspace->id(), workspace);
  return workspace;
}

std::shared_ptr<const Workspace> WorkspaceManager::close(std::string_view id) {
  std::unique_lock lock(mutex_);
  const auto it = workspaces_.find(id);
  if (it == workspaces_.end()) return nullptr;
  std::shared_ptr<const Workspace> removed = std::move(it->second);
  workspaces_.erase(it);
  return removed;
}

}  // namespace vem::core::workspace
