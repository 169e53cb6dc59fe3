#include "core/workspace/workspace.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include "core/workspace/canonical_path.h"
#include "core/workspace/random_uuid.h"

namespace vem::core::workspace {

namespace fs = std::filesystem;

Result<Workspace> Workspace::open(const fs::path& path) {
  Result<fs::path> root = canonical_path(path);
  if (!root) return fail(std::move(root.error()));
  struct stat status {};
  if (::stat(root->c_str(), &status) != 0) return fail(CoreError::from_errno(errno));
  if (!S_ISDIR(status.st_mode)) {
    return fail(CoreError::InvalidArgument{fmt::format("{} is not a directory", path_text(*root))});
  }
  // The file-system root has no last name: it is named by its whole path.
  const fs::path last = root->filename();
  std::string name = last.empty() ? path_text(*root) : path_text(last);
  return Workspace(random_uuid_v4(), std::move(name), std::move(*root));
}

WorkspaceInfo Workspace::info() const {
  return WorkspaceInfo{id_, name_, path_text(root_)};
}

Result<fs::path> Workspace::resolve(std::string_view relative) const {
  if (relative.find('\0') != std::string_view::npos) {
    return fail(CoreError::InvalidArgument{"path contains NUL"});
  }
  if (!relative.empty() && (relative.front() == '/' || relative.front() == '\\')) {
    return fail(CoreError::AccessDenied{std::string(relative)});
  }
  fs::path resolved = root_;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view segment = relative.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    // Refused even when later segments would come back inside: nothing is
    // ever joined above the root.
    if (segment == "..") return fail(CoreError::AccessDenied{std::string(relative)});
    resolved /= segment;
  }
  return resolved;
}

}  // namespace vem::core::workspace
