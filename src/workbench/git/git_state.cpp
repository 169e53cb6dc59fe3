#include "workbench/git/git_state.h"

namespace vem::workbench::git {
namespace {

using core::git::ChangeKind;

Mark mark_of(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Modified:
    case ChangeKind::TypeChanged:
      return Mark::Modified;
    case ChangeKind::Added:
    case ChangeKind::Copied:
      return Mark::Added;
    case ChangeKind::Deleted:
      return Mark::Deleted;
    case ChangeKind::Renamed:
      return Mark::Renamed;
    case ChangeKind::Untracked:
      return Mark::Untracked;
    case ChangeKind::Conflicted:
      return Mark::Conflicted;
  }
  return Mark::Modified;
}

std::optional<Mark> entry_mark(const core::git::StatusEntry& entry) {
  if (entry.index == ChangeKind::Conflicted) return Mark::Conflicted;
  if (entry.worktree) return mark_of(*entry.worktree);
  if (entry.index) return mark_of(*entry.index);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> to_workspace_path(std::string_view path, std::string_view prefix) {
  if (prefix.empty()) return std::string(path);
  if (path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '/') {
    return std::string(path.substr(prefix.size() + 1));
  }
  return std::nullopt;
}

Decorations decorations(const WorkspaceStatus& status) {
  Decorations result;
  for (const core::git::StatusEntry& entry : status.status.entries) {
    std::optional<std::string> path = to_workspace_path(entry.path, status.prefix);
    if (!path) continue;
    for (std::size_t slash = path->find('/'); slash != std::string::npos;
         slash = path->find('/', slash + 1)) {
      result.dirs.insert(path->substr(0, slash));
    }
    if (const std::optional<Mark> mark = entry_mark(entry)) {
      result.marks.insert_or_assign(std::move(*path), *mark);
    }
  }
  return result;
}

void GitState::apply(Loaded loaded) {
  if (loaded.probe) {
    available = loaded.probe->second;
    version = std::move(loaded.probe->first);
  }
  if (available != true) {
    repository.reset();
    status.reset();
    decorated = {};
    return;
  }
  if (std::string* failed = std::get_if<std::string>(&loaded.status)) {
    error = std::move(*failed);
    return;
  }
  error.reset();
  refreshed_in = loaded.elapsed;
  if (WorkspaceStatus* read = std::get_if<WorkspaceStatus>(&loaded.status)) {
    repository = true;
    decorated = decorations(*read);
    status = std::move(*read);
  } else {
    repository = false;
    decorated = {};
    status.reset();
  }
}

void GitState::reset() {
  repository.reset();
  status.reset();
  error.reset();
  refreshed_in.reset();
  decorated = {};
}

}  // namespace vem::workbench::git
