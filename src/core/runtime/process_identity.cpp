#include "core/runtime/process_identity.h"

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/runtime/fs_at.h"
#include "core/unicode/ascii.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::runtime {
namespace {

constexpr std::string_view kInitialPidNamespace = "pid:[4026531836]";
constexpr std::size_t kMaxProcEntries = 200000;
constexpr std::size_t kMaxSmallFile = 64 * 1024;

// The whole of a small file, or the failure that stopped the read.
Result<std::string> read_small(const std::string& path) {
  const os::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return fail(CoreError::from_errno(errno));
  std::string text;
  char buffer[4096];
  while (text.size() < kMaxSmallFile) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

Result<std::string> read_link(const std::string& path) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  if (n < 0) return fail(CoreError::from_errno(errno));
  return std::string(buffer, static_cast<std::size_t>(n));
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

HostIds HostIds::current() {
  return HostIds{machine_id(), boot_id()};
}

ProcessIdentity ProcessIdentity::self() {
  const auto pid = static_cast<std::uint32_t>(::getpid());
  return ProcessIdentity{pid, start_time(pid), boot_id()};
}

Liveness ProcessIdentity::liveness_on(const std::optional<std::string>& machine) const {
  return liveness_on(machine, HostIds::current());
}

Liveness ProcessIdentity::liveness_on(const std::optional<std::string>& machine,
                                      const HostIds& here) const {
  using State = Liveness::State;
  const bool same_machine = machine && here.machine && *machine == *here.machine;

  if (boot && here.boot && *boot != *here.boot) {
    if (same_machine) return {State::Gone, "recorded in an earlier boot"};
    return {State::CannotTell, "recorded on another machine or boot"};
  }
  if (machine && !same_machine) return {State::CannotTell, "recorded on another machine"};

  const auto signed_pid = static_cast<std::int32_t>(pid);
  if (signed_pid <= 0) {
    return {State::CannotTell, fmt::format("cannot tell whether process {} runs", pid)};
  }
  if (::kill(signed_pid, 0) != 0) {
    if (errno == ESRCH) return {State::Gone, fmt::format("process {} is not running", pid)};
    if (errno != EPERM) {
      return {State::CannotTell, fmt::format("cannot tell whether process {} runs", pid)};
    }
  }
  const std::optional<std::uint64_t> now = start ? start_time(pid) : std::nullopt;
  if (!now) {
    return {State::CannotTell,
            fmt::format("process {} runs and its start time cannot be compared", pid)};
  }
  if (*now == *start) return {State::Running, {}};
  return {State::Gone,
          fmt::format("process {} is another process now (its start time differs)", pid)};
}

std::optional<std::uint64_t> start_time(std::uint32_t pid) {
  const auto text = read_small(fmt::format("/proc/{}/stat", pid));
  if (!text) return std::nullopt;
  return start_time_in_stat(*text);
}

std::optional<std::uint64_t> start_time_in_stat(std::string_view stat) {
  // The command name sits in parentheses and may hold blanks and parentheses
  // of its own; the fields after the last ")" start with field 3.
  const std::size_t close = stat.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view rest = stat.substr(close + 1);
  constexpr std::string_view kBlank = " \t\n\v\f\r";
  for (int field = 3;; ++field) {
    const std::size_t begin = rest.find_first_not_of(kBlank);
    if (begin == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(begin);
    const std::size_t end = std::min(rest.find_first_of(kBlank), rest.size());
    if (field == 22) return unicode::parse_decimal_u64(rest.substr(0, end));
    rest.remove_prefix(end);
  }
}

std::optional<std::string> boot_id() {
  const auto text = read_small("/proc/sys/kernel/random/boot_id");
  if (!text) return std::nullopt;
  return boot_id_in(*text);
}

std::optional<std::string> boot_id_in(std::string_view text) {
  const std::string_view id = unicode::trim_white_space(text);
  if (id.empty() || id.size() > 64) return std::nullopt;
  return std::string(id);
}

std::optional<std::string> machine_id() {
  const auto text = read_small("/etc/machine-id");
  if (!text) return std::nullopt;
  return machine_id_in(*text);
}

std::optional<std::string> machine_id_in(std::string_view text) {
  const std::string_view id = unicode::trim_white_space(text);
  if (id.empty() || id.size() > 64) return std::nullopt;
  for (const char c : id) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return std::nullopt;
  }
  return std::string(id);
}

std::optional<std::string> process_name(std::uint32_t pid) {
  const auto text = read_small(fmt::format("/proc/{}/comm", pid));
  if (!text || !unicode::is_valid_utf8(*text)) return std::nullopt;
  const std::string_view name = unicode::trim_white_space(*text);
  return std::string(name.substr(0, unicode::byte_offset_of_scalar(name, 32)));
}

bool is_vemi_program(std::string_view name) {
  return name == "vemi" || name == "vem-ide" || name == "vem-native";
}

Answer vemi_in_other_pid_namespace() {
  const auto own = read_link("/proc/self/ns/pid");
  if (!own || *own != kInitialPidNamespace) return Answer::CannotTell;

  const os::UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc.valid()) return Answer::CannotTell;

  std::size_t seen = 0;
  Answer answer = Answer::No;
  const auto listing = for_each_entry(proc.get(), [&](const char* name, unsigned char) {
    if (++seen > kMaxProcEntries) return false;
    if (!all_digits(name)) return true;
    struct stat meta {};
    if (::fstatat(proc.get(), name, &meta, AT_SYMLINK_NOFOLLOW) != 0) return true;
    if (meta.st_uid != geteuid()) return true;

    const auto ns = read_link(fmt::format("/proc/{}/ns/pid", name));
    if (!ns && ns.error().os_error() == ENOENT) return true;  // it has ended
    if (ns && *ns == *own) return true;
    const auto comm = read_small(fmt::format("/proc/{}/comm", name));
    if (!comm) {
      if (comm.error().os_error() == ENOENT) return true;
      answer = Answer::Yes;
      return false;
    }
    if (is_vemi_program(unicode::trim_white_space(*comm))) {
      answer = Answer::Yes;
      return false;
    }
    return true;
  });
  if (!listing && answer != Answer::Yes) return Answer::CannotTell;
  return answer;
}

}  // namespace vem::core::runtime
