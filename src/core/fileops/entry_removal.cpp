#include "core/fileops/entry_removal.h"

#include <cerrno>
#include <memory>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/log.h"
#include "core/os/dir_stream.h"
#include "core/os/unique_fd.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::fileops {
namespace {

void keep_first(Status& first, int error) {
  if (first) first = fail(CoreError::from_errno(error));
}

// Empties the open folder, descending only into real folders.
void remove_contents(int folder, Status& first) {
  const int listing = ::dup(folder);
  if (listing < 0) return keep_first(first, errno);
  os::DirStream dir(::fdopendir(listing));
  if (!dir) {
    ::close(listing);
    return keep_first(first, errno);
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      keep_first(first, errno);
      continue;
    }
    if (S_ISDIR(status.st_mode)) {
      os::UniqueFd child(
          ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!child) {
        keep_first(first, errno);
        continue;
      }
      remove_contents(child.get(), first);
      if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) keep_first(first, errno);
    } else if (::unlinkat(folder, name.c_str(), 0) != 0) {
      keep_first(first, errno);
    }
  }
}

}  // namespace

Status remove_entry(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    os::UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) return fail(CoreError::from_errno(errno));
    Status first;
    remove_contents(folder.get(), first);
    if (::rmdir(path.c_str()) != 0) keep_first(first, errno);
    return first;
  }
  if (::unlink(path.c_str()) != 0) return fail(CoreError::from_errno(errno));
  return {};
}

void remove_own(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return;
  if (auto removed = remove_entry(path); !removed) {
    log::warn(
        "vem_core::fileops", "could not remove a temporary copy",
        {log::field("path", workspace::path_text(path)), log::field("error", removed.error())});
  }
}

}  // namespace vem::core::fileops
