#include "core/fileops/noreplace_rename.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <fmt/format.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/log.h"

namespace vem::core::fileops {
namespace {

constexpr std::string_view kTarget = "vem_core::fileops";

}  // namespace

Status rename_noreplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  const int error = errno;
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
    return fail(CoreError::from_errno(error));
  }
  log::debug(kTarget, "rename without replacing is not supported here; checking first",
             {log::field("error", error)});
  return rename_without_flag(from, to);
}

Status rename_without_flag(const std::filesystem::path& from, const std::filesystem::path& to) {
  struct stat status {};
  if (::lstat(from.c_str(), &status) != 0) return fail(CoreError::from_errno(errno));
  if (!S_ISDIR(status.st_mode)) {
    // link() does not follow a link given as the source and never replaces.
    if (::link(from.c_str(), to.c_str()) != 0) return fail(CoreError::from_errno(errno));
    if (::unlink(from.c_str()) != 0) {
      const int error = errno;
      ::unlink(to.c_str());
      return fail(CoreError::from_errno(error));
    }
    return {};
  }
  if (::mkdir(to.c_str(), 0700) != 0) return fail(CoreError::from_errno(errno));
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    ::rmdir(to.c_str());  // only while still our own empty placeholder
    return fail(CoreError::from_errno(error));
  }
  return {};
}

bool is_exists_error(const CoreError& error) {
  const auto* io = error.get<CoreError::Io>();
  return io != nullptr && io->os_error == EEXIST;
}

CoreError exists_error(const CoreError& error, std::string_view name) {
  if (is_exists_error(error)) {
    return CoreError::InvalidArgument{fmt::format("\"{}\" appeared there meanwhile.", name)};
  }
  if (error.is<CoreError::Io>()) return error;
  return CoreError::io_message(error.to_string());
}

}  // namespace vem::core::fileops
