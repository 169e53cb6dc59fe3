#include "core/git/git_dir_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/os/fd_io.h"
#include "core/os/unique_fd.h"

namespace vem::core::git {
namespace {

std::atomic<std::uint64_t> g_counter{0};

}  // namespace

Result<GitDirFile> GitDirFile::write(const std::filesystem::path& git_dir, std::string_view kind,
                                     std::string_view bytes) {
  const std::uint64_t number = g_counter.fetch_add(1);
  const std::filesystem::path path =
      git_dir / fmt::format("vemi-{}-{}-{}", kind, ::getpid(), number);
  os::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!fd) return fail(CoreError::from_errno(errno));
  GitDirFile file(path);
  if (Status ok = os::write_all(fd.get(), bytes); !ok) return fail(ok.error());
  return file;
}

Result<GitDirFile> GitDirFile::paths(const std::filesystem::path& git_dir,
                                     std::span<const std::string> paths) {
  std::string bytes;
  for (const std::string& path : paths) {
    bytes += path;
    bytes.push_back('\0');
  }
  return write(git_dir, "paths", bytes);
}

GitDirFile::GitDirFile(GitDirFile&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

GitDirFile& GitDirFile::operator=(GitDirFile&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

GitDirFile::~GitDirFile() {
  remove();
}

void GitDirFile::remove() {
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

std::vector<std::string> GitDirFile::pathspec_args() const {
  return {"--pathspec-from-file=" + path_.string(), "--pathspec-file-nul"};
}

}  // namespace vem::core::git
