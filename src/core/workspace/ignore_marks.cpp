// Folder listings marked with the project's ignore rules, for the explorer.

#include <sys/stat.h>

#include "core/search/ignore_dir.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;

// Ignore rules only apply inside a git repository or below an ".ignore"
// file; both tests follow symbolic links, and the search goes past the root.
bool has_ignore_rules(const fs::path& folder) {
  fs::path current = folder;
  while (true) {
    struct stat status {};
    if (::stat((current / ".git").c_str(), &status) == 0) return true;
    if (::stat((current / ".ignore").c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      return true;
    }
    fs::path parent = current.parent_path();
    if (parent.empty() || parent == current) return false;
    current = std::move(parent);
  }
}

}  // namespace

Result<std::vector<DirEntry>> Workspace::list_dir_marked(std::string_view relative,
                                                         std::span<const std::string> leave_out,
                                                         const os::EnvLookup& env) const {
  Result<std::vector<DirEntry>> entries = list_dir(relative, leave_out);
  if (!entries) return entries;
  const fs::path folder = resolve(relative).value();
  if (!has_ignore_rules(folder)) return entries;

  // Hidden entries count like any other; only ignore files take entries out.
  const std::shared_ptr<const search::IgnoreDir> rules = search::IgnoreDir::root(
      folder, search::IgnoreOptions{.skip_hidden = false, .ignore_files = true}, nullptr, env);
  const std::string& base = rules->path();
  for (DirEntry& entry : *entries) {
    if (entry.name == ".git") continue;
    const std::string path = base == "/" ? base + entry.name : base + "/" + entry.name;
    // The rules see the child itself: a link to a folder is no folder to them.
    const bool is_dir = entry.kind == EntryKind::Directory && !entry.symlink;
    entry.ignored = rules->match(path, is_dir).ignored();
  }
  return entries;
}

}  // namespace vem::core::workspace
