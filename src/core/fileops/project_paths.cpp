#include "core/fileops/project_paths.h"

namespace vem::core::fileops {

std::string join(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

std::string name_of(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string parent_of(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

bool is_within(std::string_view path, std::string_view folder) {
  if (folder.empty() || path == folder) return true;
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

std::optional<std::string> rebase(std::string_view path, std::string_view old,
                                  std::string_view now) {
  if (path == old) return std::string(now);
  if (path.size() > old.size() && path.starts_with(old) && path[old.size()] == '/') {
    return join(now, path.substr(old.size() + 1));
  }
  return std::nullopt;
}

std::string_view trim_slashes(std::string_view path) {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  while (!path.empty() && path.back() == '/')
    path.remove_suffix(1);
  return path;
}

}  // namespace vem::core::fileops
