#pragma once

// Fixtures for the runtime tests: processes that have ended (with the
// identity they had), and instance directories forged the way an ended, a
// foreign or a damaged process would have left them. Header-only, so that the
// tests of the executable use the same fixtures.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/runtime/marker.h"
#include "core/runtime/process_identity.h"
#include "core/support/temp_tree.h"

namespace vem::test {

// The identity of a child process that has already ended and been reaped.
inline core::runtime::ProcessIdentity ended_process();

// A valid owner record of this user, machine and boot for the given
// process, naming the instance id32.
inline core::runtime::Marker marker_for(const std::string& id32,
                                        const core::runtime::ProcessIdentity& process);

// Makes dir (mode 0700) with an empty "lock" and, when given, "owner.json"
// holding the record's text.
inline void forge_instance(const std::filesystem::path& dir,
                           const std::optional<core::runtime::Marker>& marker,
                           bool with_lock = true);

// Writes a file with the given bytes and mode.
inline void write_fixture_file(const std::filesystem::path& file, const std::string& bytes,
                               mode_t mode = 0600);

// Sets the modification time of path (not following a link) to an hour ago.
inline void make_old(const std::filesystem::path& path);

// A bound Unix socket at path; listening when asked, else closed at once so
// that connecting is refused. Returns the descriptor to close (-1 if closed).
inline int make_socket(const std::filesystem::path& path, bool listening);

// A child process that holds an exclusive flock on `file` until it is killed.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  pid_t pid_ = -1;
};

// True when the test runs as root and so can hand folders to another user.
inline bool can_chown();

// ---------------------------------------------------------------------------

inline core::runtime::ProcessIdentity ended_process() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  EXPECT_GT(child, 0);
  // Not reaped yet: its /proc entry still tells its start time.
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
  core::runtime::ProcessIdentity identity;
  identity.pid = static_cast<std::uint32_t>(child);
  identity.start = core::runtime::start_time(identity.pid);
  identity.boot = core::runtime::boot_id();
  int status = 0;
  waitpid(child, &status, 0);
  return identity;
}

inline core::runtime::Marker marker_for(const std::string& id32,
                                        const core::runtime::ProcessIdentity& process) {
  core::runtime::Marker marker;
  marker.app = "vemi";
  marker.format = 1;
  marker.instance = id32;
  marker.process = process;
  marker.uid = geteuid();
  marker.machine = core::runtime::machine_id();
  marker.created = 1700000000;
  marker.version = "0.1.0";
  return marker;
}

inline void write_fixture_file(const std::filesystem::path& file, const std::string& bytes,
                               mode_t mode) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  ASSERT_GE(fd, 0) << file << ": " << std::strerror(errno);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

inline void forge_instance(const std::filesystem::path& dir,
                           const std::optional<core::runtime::Marker>& marker, bool with_lock) {
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0) << dir << ": " << std::strerror(errno);
  if (with_lock) write_fixture_file(dir / "lock", "");
  if (marker) {
    const auto text = core::runtime::marker_text(*marker);
    ASSERT_TRUE(text.has_value());
    write_fixture_file(dir / "owner.json", *text);
  }
}

inline void make_old(const std::filesystem::path& path) {
  timespec times[2];
  times[0].tv_sec = std::time(nullptr) - 3600;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
      << path << ": " << std::strerror(errno);
}

inline int make_socket(const std::filesystem::path& path, bool listening) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
      << path << ": " << std::strerror(errno);
  if (listening) {
    EXPECT_EQ(::listen(fd, 4), 0);
    return fd;
  }
  ::close(fd);
  return -1;
}

inline LockHolder::LockHolder(const std::filesystem::path& file) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls in the child of a test process.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const char answer = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    while (true)
      ::pause();
  }
  ::close(ready[1]);
  char answer = 'n';
  EXPECT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y') << "the child could not lock " << file;
  ::close(ready[0]);
}

inline LockHolder::~LockHolder() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

inline bool can_chown() {
  return geteuid() == 0;
}

}  // namespace vem::test
