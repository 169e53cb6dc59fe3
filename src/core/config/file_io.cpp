#include "core/config/file_io.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vem::core::config {
namespace {

// Closes the descriptor when the scope ends, unless it was closed on purpose.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now, reporting the failure that a plain destructor would drop.
  Status close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return fail(CoreError::from_errno(errno));
    return {};
  }

 private:
  int fd_;
};

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (written == 0) return fail(CoreError::io_message("failed to write whole buffer"));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Status flush(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail(CoreError::from_errno(errno));
  }
  return {};
}

}  // namespace

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  Descriptor file(fd);

  std::string content;
  char buffer[16384];
  while (true) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

bool is_missing_file(const CoreError& error) {
  const auto* io = error.get<CoreError::Io>();
  return io != nullptr && io->os_error == ENOENT;
}

Status write_flushed(const std::filesystem::path& path, std::string_view bytes, CreateMode mode) {
  // A link in the temporary file's place is refused rather than followed: in a
  // directory that others can write to, it could point the write at any file.
  const int flags = mode == CreateMode::Ordinary
                        ? O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC
                        : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  const mode_t permissions = mode == CreateMode::Ordinary ? 0666 : 0600;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, permissions);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  Descriptor file(fd);

  if (Status status = write_all(file.get(), bytes); !status) return status;
  // Without the flush a power loss after the rename can leave an empty file under
  // the real name, which the next start would set aside with every setting in it.
  if (Status status = flush(file.get()); !status) return status;
  return file.close();
}

}  // namespace vem::core::config
