#include "core/fileops/identity.h"

#include <memory>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "core/fileops/real_entry.h"
#include "core/os/dir_stream.h"

namespace vem::core::fileops {
namespace {

namespace fs = std::filesystem;

std::optional<EpochNanos> modified_of(const struct stat& status) {
  if (status.st_mtim.tv_sec < 0) return std::nullopt;
  return static_cast<EpochNanos>(status.st_mtim.tv_sec) * 1'000'000'000U +
         static_cast<EpochNanos>(status.st_mtim.tv_nsec);
}

std::optional<TreeStamp> tree_of(const fs::path& top) {
  struct stat status {};
  if (::lstat(top.c_str(), &status) != 0) return std::nullopt;
  TreeStamp stamp{modified_of(status).value_or(0), 0, 0};
  std::vector<fs::path> stack{top};
  while (!stack.empty()) {
    const fs::path folder = std::move(stack.back());
    stack.pop_back();
    os::DirStream dir(::opendir(folder.c_str()));
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (++stamp.entries > kMaxTreeEntries) return std::nullopt;
      const fs::path child = folder / name;
      struct stat child_status {};
      if (::lstat(child.c_str(), &child_status) != 0) return std::nullopt;
      if (auto time = modified_of(child_status); time && *time > stamp.newest) {
        stamp.newest = *time;
      }
      if (S_ISDIR(child_status.st_mode)) {
        stack.push_back(child);
      } else {
        stamp.bytes += static_cast<std::uint64_t>(child_status.st_size);
      }
    }
  }
  return stamp;
}

}  // namespace

std::optional<Identity> identity(const workspace::Workspace& workspace, std::string_view path) {
  auto real = real_entry(workspace, path);
  if (!real) return std::nullopt;
  struct stat status {};
  if (::lstat(real->c_str(), &status) != 0) return std::nullopt;
  Identity id;
  id.device = static_cast<std::uint64_t>(status.st_dev);
  id.inode = static_cast<std::uint64_t>(status.st_ino);
  id.is_folder = S_ISDIR(status.st_mode);
  if (id.is_folder) {
    id.tree = tree_of(*real);
  } else {
    id.size = static_cast<std::uint64_t>(status.st_size);
    id.modified = modified_of(status);
  }
  return id;
}

}  // namespace vem::core::fileops
