#include "core/fileops/real_entry.h"

#include <cerrno>

#include <fmt/format.h>
#include <sys/stat.h>

#include "core/workspace/canonical_path.h"

namespace vem::core::fileops {
namespace {

std::optional<CoreError> backslash_refusal(std::string_view path) {
  if (path.find('\\') == std::string_view::npos) return std::nullopt;
  return CoreError::InvalidArgument{
      fmt::format("{}: names with a backslash cannot be changed here", path)};
}

CoreError outside(std::string_view path) {
  return CoreError::AccessDenied{fmt::format("{} resolves outside the workspace", path)};
}

bool same_components(const std::filesystem::path& a, const std::filesystem::path& b) {
  return workspace::is_within(a, b) && workspace::is_within(b, a);
}

}  // namespace

Result<std::filesystem::path> real_entry(const workspace::Workspace& workspace,
                                         std::string_view path) {
  if (auto refusal = backslash_refusal(path)) return fail(*refusal);
  auto resolved = workspace.resolve(path);
  if (!resolved) return fail(resolved.error());
  if (same_components(*resolved, workspace.root())) {
    return fail(CoreError::InvalidArgument{"the project folder itself cannot be changed here"});
  }
  const auto name = resolved->filename();
  if (name.empty() || name == "." || name == ".." || !resolved->has_parent_path()) {
    return fail(CoreError::InvalidArgument{std::string(path)});
  }
  auto parent = workspace::canonical_path(resolved->parent_path());
  if (!parent) return fail(parent.error());
  std::filesystem::path real = *parent / name;
  if (!workspace::is_within(workspace.root(), real) || same_components(real, workspace.root())) {
    return fail(outside(path));
  }
  struct stat status {};
  if (::lstat(real.c_str(), &status) != 0) {
    if (errno == ENOENT) return fail(CoreError::NotFound{std::string(path)});
    return fail(CoreError::from_errno(errno));
  }
  return real;
}

Result<std::filesystem::path> real_dir(const workspace::Workspace& workspace,
                                       std::string_view path) {
  if (auto refusal = backslash_refusal(path)) return fail(*refusal);
  auto resolved = workspace.resolve(path);
  if (!resolved) return fail(resolved.error());
  auto canonical = workspace::canonical_path(*resolved);
  if (!canonical) return fail(canonical.error());
  if (!workspace::is_within(workspace.root(), *canonical)) return fail(outside(path));
  struct stat status {};
  if (::stat(canonical->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return fail(CoreError::InvalidArgument{fmt::format("{} is not a folder", path)});
  }
  return *canonical;
}

bool same_entry(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {};
  struct stat second {};
  return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace vem::core::fileops
