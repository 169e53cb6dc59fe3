// Folder listings of Workspace in the listing's own fixed order.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/unicode/case_mapping.h"
#include "core/os/dir_stream.h"
#include "core/workspace/canonical_path.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;

// The kind of a child that is a symbolic link: what the link leads to.
EntryKind link_kind(int dir_fd, const char* name) {
  struct stat status {};
  if (::fstatat(dir_fd, name, &status, 0) != 0) return EntryKind::BrokenLink;
  if (S_ISDIR(status.st_mode)) return EntryKind::Directory;
  if (S_ISREG(status.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

enum class OwnType : std::uint8_t { Directory, File, Link, Other };

// The type of the child itself, links not followed; from the folder read when
// the file system gives it there.
Result<OwnType> own_type(int dir_fd, const dirent& child) {
  mode_t mode = 0;
  switch (child.d_type) {
    case DT_DIR:
      return OwnType::Directory;
    case DT_REG:
      return OwnType::File;
    case DT_LNK:
      return OwnType::Link;
    case DT_UNKNOWN: {
      struct stat status {};
      if (::fstatat(dir_fd, child.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail(CoreError::from_errno(errno));
      }
      mode = status.st_mode;
      break;
    }
    default:
      return OwnType::Other;
  }
  if (S_ISDIR(mode)) return OwnType::Directory;
  if (S_ISREG(mode)) return OwnType::File;
  if (S_ISLNK(mode)) return OwnType::Link;
  return OwnType::Other;
}

std::string_view strip_slashes(std::string_view text) {
  while (!text.empty() && text.front() == '/')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == '/')
    text.remove_suffix(1);
  return text;
}

void sort_listing(std::vector<DirEntry>& entries) {
  struct Keyed {
    std::string lower;
    DirEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (DirEntry& entry : entries) {
    std::string lower = unicode::to_lower(entry.name);
    keyed.push_back(Keyed{std::move(lower), std::move(entry)});
  }
  // std::string compares as unsigned bytes, a prefix first: UTF-8 byte order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const bool a_dir = a.entry.kind == EntryKind::Directory;
    const bool b_dir = b.entry.kind == EntryKind::Directory;
    if (a_dir != b_dir) return a_dir;
    if (a.lower != b.lower) return a.lower < b.lower;
    return a.entry.name < b.entry.name;
  });
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i] = std::move(keyed[i].entry);
}

}  // namespace

Result<std::vector<DirEntry>> Workspace::list_dir(std::string_view relative,
                                                  std::span<const std::string> leave_out) const {
  Result<fs::path> folder = resolve(relative);
  if (!folder) return fail(std::move(folder.error()));
  os::DirStream dir(::opendir(folder->c_str()));
  if (!dir) return fail(CoreError::from_errno(errno));
  const int dir_fd = ::dirfd(dir.get());
  const std::string_view prefix = strip_slashes(relative);

  std::vector<DirEntry> entries;
  while (true) {
    errno = 0;
    const dirent* child = ::readdir(dir.get());
    if (child == nullptr) {
      if (errno != 0) return fail(CoreError::from_errno(errno));
      break;
    }
    const std::string_view raw_name = child->d_name;
    if (raw_name == "." || raw_name == "..") continue;
    std::string name = path_text(fs::path(raw_name));
    if (std::find(leave_out.begin(), leave_out.end(), name) != leave_out.end()) continue;

    Result<OwnType> type = own_type(dir_fd, *child);
    if (!type) return fail(std::move(type.error()));
    DirEntry entry;
    switch (*type) {
      case OwnType::Directory:
        entry.kind = EntryKind::Directory;
        break;
      case OwnType::File:
        entry.kind = EntryKind::File;
        break;
      case OwnType::Link:
        entry.symlink = true;
        entry.kind = link_kind(dir_fd, child->d_name);
        break;
      case OwnType::Other:
        entry.kind = EntryKind::Other;
        break;
    }
    entry.path = prefix.empty() ? name : std::string(prefix) + "/" + name;
    entry.name = std::move(name);
    entries.push_back(std::move(entry));
  }
  sort_listing(entries);
  return entries;
}

}  // namespace vem::core::workspace
