#include "core/runtime/fs_at.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/unicode/utf8.h"

namespace vem::core::runtime {
namespace {

constexpr std::size_t kMaxResourceEntries = 4096;

std::filesystem::file_type type_of_mode(mode_t mode) {
  using std::filesystem::file_type;
  if (S_ISREG(mode)) return file_type::regular;
  if (S_ISDIR(mode)) return file_type::directory;
  if (S_ISLNK(mode)) return file_type::symlink;
  if (S_ISSOCK(mode)) return file_type::socket;
  if (S_ISFIFO(mode)) return file_type::fifo;
  if (S_ISCHR(mode)) return file_type::character;
  if (S_ISBLK(mode)) return file_type::block;
  return file_type::unknown;
}

CoreError fs_at_reason(std::string text) {
  return CoreError::Other{std::move(text)};
}

}  // namespace

std::string reason_text(const CoreError& error) {
  if (error.os_error() != 0) return error_text(error.os_error());
  return error.to_string();
}

Status private_meta(const struct stat& meta) {
  if (S_ISDIR(meta.st_mode)) {
    if (meta.st_uid != geteuid()) {
      return fail(fs_at_reason(fmt::format("it belongs to user {}", meta.st_uid)));
    }
    if ((meta.st_mode & 077) != 0) {
      return fail(fs_at_reason(fmt::format("others have access (mode {:o})", meta.st_mode & 0777)));
    }
    return {};
  }
  if (S_ISLNK(meta.st_mode)) return fail(fs_at_reason("it is a symbolic link"));
  return fail(fs_at_reason("it is not a directory"));
}

os::UniqueFd open_dir_at(int dir, const char* name) {
  return os::UniqueFd(::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Result<std::filesystem::file_type> entry_type(int dir, const char* name, unsigned char d_type) {
  using std::filesystem::file_type;
  switch (d_type) {
    case DT_REG:
      return file_type::regular;
    case DT_DIR:
      return file_type::directory;
    case DT_LNK:
      return file_type::symlink;
    case DT_SOCK:
      return file_type::socket;
    case DT_FIFO:
      return file_type::fifo;
    case DT_CHR:
      return file_type::character;
    case DT_BLK:
      return file_type::block;
    default:
      break;
  }
  struct stat meta {};
  if (::fstatat(dir, name, &meta, AT_SYMLINK_NOFOLLOW) != 0) {
    return fail(CoreError::from_errno(errno));
  }
  return type_of_mode(meta.st_mode);
}

Status for_each_entry(int dir,
                      const std::function<bool(const char* name, unsigned char d_type)>& visit) {
  // The stream gets its own descriptor so that closing it leaves `dir` open,
  // and starts at the beginning whatever was read through `dir` before.
  os::UniqueFd copy(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
  if (!copy.valid()) return fail(CoreError::from_errno(errno));
  DIR* stream = ::fdopendir(copy.get());
  if (stream == nullptr) return fail(CoreError::from_errno(errno));
  // The stream owns the descriptor from here on.
  (void)copy.release();
  ::rewinddir(stream);
  Status failure;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      if (errno != 0) failure = fail(CoreError::from_errno(errno));
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (!visit(entry->d_name, entry->d_type)) break;
  }
  ::closedir(stream);
  return failure;
}

Status remove_resource_dir_at(int parent, const char* name) {
  struct stat meta {};
  if (::fstatat(parent, name, &meta, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return fail(CoreError::from_errno(errno));
  }
  if (!S_ISDIR(meta.st_mode)) {
    return fail(fs_at_reason("not a directory (or a symbolic link)"));
  }
  const os::UniqueFd folder = open_dir_at(parent, name);
  if (!folder.valid()) {
    if (errno == ENOENT) return {};
    // Replaced by a link or a file since it was looked at.
    if (errno == ELOOP || errno == ENOTDIR) {
      return fail(fs_at_reason("not a directory (or a symbolic link)"));
    }
    return fail(CoreError::from_errno(errno));
  }

  // Removing while the stream is open could skip entries, so the names come
  // first; at most 4096 are dealt with before the rest is refused.
  std::vector<std::string> files;
  std::optional<CoreError> failure;
  bool too_many = false;
  const auto listing = for_each_entry(folder.get(), [&](const char* entry, unsigned char d_type) {
    if (files.size() == kMaxResourceEntries) {
      too_many = true;
      return false;
    }
    const auto type = entry_type(folder.get(), entry, d_type);
    if (!type) {
      failure = type.error();
      return false;
    }
    if (*type == std::filesystem::file_type::directory) {
      failure = fs_at_reason(fmt::format("unexpected directory {}", unicode::to_valid_utf8(entry)));
      return false;
    }
    files.emplace_back(entry);
    return true;
  });
  if (!listing) return listing;

  for (const std::string& file : files) {
    if (::unlinkat(folder.get(), file.c_str(), 0) != 0 && errno != ENOENT) {
      return fail(CoreError::from_errno(errno));
    }
  }
  if (failure) return fail(*failure);
  if (too_many) return fail(fs_at_reason("too many entries"));

  if (::unlinkat(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
    return fail(CoreError::from_errno(errno));
  }
  return {};
}

}  // namespace vem::core::runtime
