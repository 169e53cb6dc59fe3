#include "core/search/is_ignored.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/os/unique_fd.h"
#include "core/search/ignore_dir.h"

namespace vem::core::search {
namespace {

// The components of a path as a walk compares them: "/" for the root of an
// absolute path, no empty or "." components.
std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> parts;
  if (path.starts_with('/')) parts.emplace_back("/");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

bool can_list(const std::string& folder) {
  return os::UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)).valid();
}

}  // namespace

WalkFilter::WalkFilter(const std::filesystem::path& target)
    : target_(components(target.native())) {}

bool WalkFilter::operator()(const std::filesystem::path& entry) const {
  const std::vector<std::string> parts = components(entry.native());
  if (!parts.empty() && parts.back() == ".git") return false;
  return parts.size() <= target_.size() && std::equal(parts.begin(), parts.end(), target_.begin());
}

bool is_ignored(const std::filesystem::path& root, std::string_view relative,
                const EnvLookup& env) {
  const std::filesystem::path target = root / std::filesystem::path(relative);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return false;

  const std::vector<std::string> names = components(relative);
  // A walk from the root never yields a path that climbs out of it.
  if (relative.starts_with('/') || std::ranges::find(names, "..") != names.end()) return true;
  if (names.empty()) return false;

  std::shared_ptr<const IgnoreDir> dir = IgnoreDir::root(root, IgnoreOptions{}, nullptr, env);
  std::string path = dir->path();
  std::string target_path = path;
  for (const std::string& name : names) {
    if (target_path != "/") target_path.push_back('/');
    target_path += name;
  }
  const WalkFilter filter{std::filesystem::path(target_path)};

  // Only the folders on the way to the target pass the filter, so instead
  // of listing each folder the walk goes straight to the next one.
  if (!can_list(path)) return true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string entry = path;
    if (entry != "/") entry.push_back('/');
    entry += names[i];
    if (!filter(std::filesystem::path(entry))) return true;
    struct stat entry_info {};
    if (::lstat(entry.c_str(), &entry_info) != 0) return true;
    const bool is_dir = S_ISDIR(entry_info.st_mode);
    if (dir->match(entry, is_dir).ignored()) return true;
    if (i + 1 == names.size()) return false;
    if (!is_dir || !can_list(entry)) return true;
    dir = dir->child(names[i]);
    path = std::move(entry);
  }
  return false;
}

}  // namespace vem::core::search
