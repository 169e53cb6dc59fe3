#include "core/runtime/sweep.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/os/file_lock.h"
#include "core/runtime/fs_at.h"
#include "core/runtime/instance.h"
#include "core/runtime/process_identity.h"
#include "core/unicode/utf8.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::runtime::sweep {
namespace {

using std::filesystem::file_type;
using std::filesystem::path;

constexpr std::size_t kMaxRootEntries = 4096;
constexpr std::size_t kMaxBaseEntries = 100000;
constexpr std::size_t kMaxInstanceEntries = 64;
constexpr std::size_t kMaxResourceEntries = 4096;

using Count = std::expected<std::uint64_t, std::string>;

// ---------------------------------------------------------------------------
// Small steps

std::optional<std::uint64_t> seconds_of(const struct stat& meta) {
  if (meta.st_mtim.tv_sec < 0) return std::nullopt;
  return static_cast<std::uint64_t>(meta.st_mtim.tv_sec);
}

std::optional<std::uint64_t> mtime_at(int dir, const char* name) {
  struct stat meta {};
  if (::fstatat(dir, name, &meta, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return seconds_of(meta);
}

// A finding that keeps its entry, with the entry's own modification time.
Finding keep(int dir, const char* name, path entry, FindingKind kind, FindingState state,
             std::string reason) {
  Finding finding;
  finding.path = std::move(entry);
  finding.kind = kind;
  finding.state = state;
  finding.reason = std::move(reason);
  finding.created = mtime_at(dir, name);
  return finding;
}

FindingState refused_state(const std::string& reason) {
  return reason.starts_with("it belongs to user") ? FindingState::Foreign : FindingState::Ambiguous;
}

void mark_stale(Finding& finding, std::string reason) {
  finding.state = FindingState::Stale;
  finding.action = FindingAction::Remove;
  finding.reason = std::move(reason);
}

// The wall-clock time since a moment, or nothing when it lies in the future.
std::optional<std::chrono::nanoseconds> elapsed_since(const struct timespec& moment) {
  const auto then = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(moment.tv_sec) + std::chrono::nanoseconds(moment.tv_nsec)));
  const auto now = std::chrono::system_clock::now();
  if (then > now) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now - then);
}

bool lower_hex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

Count resource_dir_ok_at(int dir, ResourceKind kind) {
  std::uint64_t count = 0;
  std::optional<std::string> failure;
  const auto listing = for_each_entry(dir, [&](const char* name, unsigned char d_type) {
    if (++count > kMaxResourceEntries) {
      failure = "a resource directory has too many entries";
      return false;
    }
    const auto type = entry_type(dir, name, d_type);
    if (!type) {
      failure = type.error();
      return false;
    }
    if (!unicode::is_valid_utf8(name) || !kind.allows(name, *type)) {
      failure = fmt::format("a {} directory contains an entry vemi does not make", kind.prefix());
      return false;
    }
    return true;
  });
  if (listing) return std::unexpected(*listing);
  if (failure) return std::unexpected(*failure);
  return count;
}

Count structure_at(int dir) {
  std::uint64_t count = 0;
  std::optional<std::string> failure;
  const auto listing = for_each_entry(dir, [&](const char* name, unsigned char d_type) {
    if (++count > kMaxInstanceEntries) {
      failure = "more entries than vemi makes";
      return false;
    }
    if (!unicode::is_valid_utf8(name)) {
      failure = "an entry name is not UTF-8";
      return false;
    }
    const auto type = entry_type(dir, name, d_type);
    if (!type) {
      failure = type.error();
      return false;
    }
    const std::string_view entry(name);
    if (*type == file_type::symlink) {
      failure = "it contains a symbolic link";
      return false;
    }
    if (*type == file_type::regular &&
        (entry == "lock" || entry == "owner.json" || entry == "owner.json.tmp")) {
      return true;
    }
    if (*type == file_type::directory) {
      if (const auto kind = ResourceKind::of_dir_name(entry)) {
        const os::UniqueFd folder = open_dir_at(dir, name);
        if (!folder.valid()) {
          failure = error_text(errno);
          return false;
        }
        if (const Count inner = resource_dir_ok_at(folder.get(), *kind); !inner) {
          failure = inner.error();
          return false;
        }
        return true;
      }
    }
    failure = "it contains an entry vemi does not make";
    return false;
  });
  if (listing) return std::unexpected(*listing);
  if (failure) return std::unexpected(*failure);
  return count;
}

// One classified root entry, with what its removal needs.
struct Examined {
  Finding finding;
  os::UniqueFd dir;
  os::FileLock held;  // the sweep's lock on the instance's lock file
};

// ---------------------------------------------------------------------------
// Instance directories

Examined classify_instance(int root, const char* name, const path& entry, const Options& options) {
  Examined result;
  const std::string_view id(name);
  if (id.size() != 16 || !lower_hex(id)) {
    result.finding = keep(root, name, entry, FindingKind::Unknown, FindingState::Ambiguous,
                          "not an vemi instance directory");
    return result;
  }
  const auto instance_finding = [&](FindingKind kind, FindingState state, std::string reason) {
    return keep(root, name, entry, kind, state, std::move(reason));
  };

  struct stat meta {};
  if (::fstatat(root, name, &meta, AT_SYMLINK_NOFOLLOW) != 0) {
    result.finding =
        instance_finding(FindingKind::Instance, FindingState::Ambiguous, error_text(errno));
    return result;
  }
  if (!S_ISDIR(meta.st_mode)) {
    result.finding = instance_finding(FindingKind::Unknown, FindingState::Ambiguous,
                                      "not a directory (or a symbolic link)");
    return result;
  }
  if (const auto usable = private_meta(meta); !usable) {
    result.finding =
        instance_finding(FindingKind::Instance, refused_state(usable.error()), usable.error());
    return result;
  }
  if (options.own && id == *options.own) {
    result.finding =
        instance_finding(FindingKind::Instance, FindingState::Own, "this process's instance");
    result.finding.owner = fmt::format("this process (pid {})", ::getpid());
    return result;
  }

  // From here on the directory is used only through this descriptor, and is
  // tested again as opened, in case it was swapped since it was looked at.
  result.dir = open_dir_at(root, name);
  if (!result.dir.valid() || ::fstat(result.dir.get(), &meta) != 0) {
    result.finding =
        instance_finding(FindingKind::Instance, FindingState::Ambiguous, error_text(errno));
    return result;
  }
  if (const auto usable = private_meta(meta); !usable) {
    result.finding =
        instance_finding(FindingKind::Instance, refused_state(usable.error()), usable.error());
    return result;
  }
  const int dir = result.dir.get();
  Finding& finding = result.finding =
      instance_finding(FindingKind::Instance, FindingState::Ambiguous, std::string());

  const Count entries = structure_at(dir);
  if (!entries) {
    finding.reason = entries.error();
    return result;
  }
  finding.entries = *entries;

  const std::optional<std::chrono::nanoseconds> age = elapsed_since(meta.st_mtim);
  const bool old = age && *age >= options.min_age;
  if (!old) {
    struct stat marker {};
    if (::fstatat(dir, "owner.json", &marker, AT_SYMLINK_NOFOLLOW) != 0) {
      finding.reason = "no marker yet; it may be being created";
      return result;
    }
  }

  bool has_lock = true;
  struct stat lock_meta {};
  if (::fstatat(dir, "lock", &lock_meta, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) {
      finding.reason = "lock: " + error_text(errno);
      return result;
    }
    has_lock = false;
  }
  if (has_lock) {
    if (!S_ISREG(lock_meta.st_mode)) {
      finding.reason = "the lock is not a regular file";
      return result;
    }
    os::FileLock lock{
        os::UniqueFd(::openat(dir, "lock", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))};
    if (!lock.file().valid()) {
      finding.reason = "lock: " + error_text(errno);
      return result;
    }
    if (::fstat(lock.file().get(), &lock_meta) != 0 || !S_ISREG(lock_meta.st_mode)) {
      finding.reason = "the lock is not a regular file";
      return result;
    }
    if (Status locked = lock.try_exclusive(); !locked) {
      if (locked.error().os_error() == EWOULDBLOCK) {
        finding.state = FindingState::Active;
        finding.reason = "its lock is held: the owner runs";
        if (const auto marker = Marker::read_at(dir, id)) {
          finding.owner = owner_text(*marker);
          finding.created = marker->created;
        }
      } else {
        finding.reason = "lock: " + locked.error().to_string();
      }
      return result;
    }
    result.held = std::move(lock);
  }

  const auto marker = Marker::read_at(dir, id);
  if (!marker) {
    if (finding.entries == (has_lock ? 1u : 0u) && old) {
      mark_stale(finding, "no marker and no content; its lock is free");
    } else {
      finding.reason = old ? marker.error() : marker.error() + "; it may be being created";
    }
    return result;
  }
  finding.owner = owner_text(*marker);
  finding.created = marker->created;
  const std::string lock_text = has_lock ? "its lock is free" : "it has no lock file";
  const Liveness liveness = marker->process.liveness_on(marker->machine);
  switch (liveness.state) {
    case Liveness::State::Running:
      finding.state = has_lock ? FindingState::Ambiguous : FindingState::Active;
      finding.reason = lock_text + ", but its owner process still runs";
      break;
    case Liveness::State::Gone:
      mark_stale(finding, lock_text + " and " + liveness.reason);
      break;
    case Liveness::State::CannotTell:
      finding.reason = lock_text + ", but " + liveness.reason;
      break;
  }
  return result;
}

// Removes a stale instance directory while its lock is held.
std::string remove_instance(int root, const char* name, int dir) {
  if (const Count entries = structure_at(dir); !entries) return "not removed: " + entries.error();

  std::vector<std::string> folders;
  std::optional<std::string> failure;
  const auto listing = for_each_entry(dir, [&](const char* entry, unsigned char) {
    if (unicode::is_valid_utf8(entry) && ResourceKind::of_dir_name(entry))
      folders.emplace_back(entry);
    return true;
  });
  if (listing) return "not removed: " + *listing;
  for (const std::string& folder : folders) {
    if (const auto removed = remove_resource_dir_at(dir, folder.c_str()); !removed) {
      return "not removed: " + removed.error();
    }
  }
  for (const char* file : {"owner.json.tmp", "owner.json", "lock"}) {
    if (::unlinkat(dir, file, 0) != 0 && errno != ENOENT) {
      return "not removed: " + error_text(errno);
    }
  }
  if (::unlinkat(root, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
    return "not removed: " + error_text(errno);
  }
  return "removed";
}

// ---------------------------------------------------------------------------
// Folders of older releases

struct LegacyPrefix {
  std::string_view prefix;
  FindingKind kind;
};
constexpr LegacyPrefix kLegacyPrefixes[] = {
    {"vemi-env-", FindingKind::LegacyEnv},    {"vemi-mcp-", FindingKind::LegacyMcp},
    {"vem-ide-env-", FindingKind::LegacyEnv}, {"vem-ide-mcp-", FindingKind::LegacyMcp},
    {"vemi-", FindingKind::LegacyHooks},      {"vem-ide-", FindingKind::LegacyHooks},
};

struct LegacyName {
  FindingKind kind;
  std::uint32_t pid;
};

// "{pid}-{8 hex}" with a pid of 1 to 10 digits that fits 32 bits.
std::optional<std::uint32_t> legacy_pid(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 10) return std::nullopt;
  const std::string_view digits = rest.substr(0, dash);
  const std::string_view suffix = rest.substr(dash + 1);
  if (suffix.size() != 8 || !lower_hex(suffix)) return std::nullopt;
  std::uint64_t pid = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (pid > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(pid);
}

std::optional<LegacyName> legacy_name(std::string_view name) {
  if (!unicode::is_valid_utf8(name)) return std::nullopt;
  for (const LegacyPrefix& candidate : kLegacyPrefixes) {
    if (!name.starts_with(candidate.prefix)) continue;
    if (const auto pid = legacy_pid(name.substr(candidate.prefix.size()))) {
      return LegacyName{candidate.kind, *pid};
    }
  }
  return std::nullopt;
}

ResourceKind resource_kind_of(FindingKind kind) {
  switch (kind) {
    case FindingKind::LegacyEnv:
      return ResourceKind::Env;
    case FindingKind::LegacyMcp:
      return ResourceKind::Mcp;
    default:
      return ResourceKind::Hooks;
  }
}

// Asked once per sweep, and only when a legacy folder needs it.
class NamespaceAnswer {
 public:
  Answer get() {
    if (!answer_) answer_ = vemi_in_other_pid_namespace();
    return *answer_;
  }

 private:
  std::optional<Answer> answer_;
};

Finding classify_legacy(int base, const char* name, const path& entry, FindingKind kind,
                        std::uint32_t pid, NamespaceAnswer& namespaces) {
  Finding finding = keep(base, name, entry, kind, FindingState::Ambiguous, std::string());
  finding.owner = fmt::format("pid {} (from the name; no marker)", pid);

  struct stat meta {};
  if (::fstatat(base, name, &meta, AT_SYMLINK_NOFOLLOW) != 0) {
    finding.reason = error_text(errno);
    return finding;
  }
  if (!S_ISDIR(meta.st_mode)) {
    finding.reason = "not a directory (or a symbolic link)";
    return finding;
  }
  if (const auto usable = private_meta(meta); !usable) {
    finding.state = refused_state(usable.error());
    finding.reason = usable.error();
    return finding;
  }
  const os::UniqueFd dir = open_dir_at(base, name);
  if (!dir.valid() || ::fstat(dir.get(), &meta) != 0) {
    finding.reason = error_text(errno);
    return finding;
  }
  if (const auto usable = private_meta(meta); !usable) {
    finding.state = refused_state(usable.error());
    finding.reason = usable.error();
    return finding;
  }
  const ResourceKind resource = resource_kind_of(kind);
  const Count entries = resource_dir_ok_at(dir.get(), resource);
  if (!entries) {
    std::string reason = entries.error();
    const std::string folder = fmt::format("a {} directory", resource.prefix());
    if (reason.starts_with(folder)) reason = "it" + reason.substr(folder.size());
    finding.reason = std::move(reason);
    return finding;
  }
  finding.entries = *entries;

  std::optional<path> socket;
  const char* socket_name = kind == FindingKind::LegacyHooks ? "hooks.sock"
                            : kind == FindingKind::LegacyMcp ? "mcp.sock"
                                                             : nullptr;
  struct stat socket_meta {};
  if (socket_name != nullptr &&
      ::fstatat(dir.get(), socket_name, &socket_meta, AT_SYMLINK_NOFOLLOW) == 0) {
    socket = entry / socket_name;
  }

  const auto signed_pid = static_cast<std::int32_t>(pid);
  const std::string cannot_tell = fmt::format("cannot tell whether process {} runs", pid);
  if (signed_pid <= 0) {
    finding.reason = cannot_tell;
    return finding;
  }
  bool runs = true;
  if (::kill(signed_pid, 0) != 0) {
    if (errno == ESRCH) {
      runs = false;
    } else if (errno != EPERM) {
      finding.reason = cannot_tell;
      return finding;
    }
  }

  if (runs) {
    const std::optional<std::string> program = process_name(pid);
    if (program && is_vemi_program(*program)) {
      finding.state = FindingState::Active;
      finding.reason = fmt::format("process {} runs vemi", pid);
      return finding;
    }
    const Probe answer = socket ? probe(*socket) : Probe{};
    if (socket && answer.state == ProbeState::Listening) {
      finding.state = FindingState::Active;
      finding.reason = "a process listens on its socket";
    } else if (socket && answer.state == ProbeState::Nobody) {
      mark_stale(finding, fmt::format("pid {} now runs {}, and nobody listens on its socket", pid,
                                      program.value_or("another program")));
    } else {
      finding.reason = fmt::format("pid {} runs {}; ownership cannot be verified", pid,
                                   program.value_or("an unknown program"));
    }
    return finding;
  }

  if (socket) {
    const Probe answer = probe(*socket);
    switch (answer.state) {
      case ProbeState::Listening:
        finding.state = FindingState::Active;
        finding.reason = "a process listens on its socket";
        break;
      case ProbeState::Nobody:
        mark_stale(finding,
                   fmt::format("process {} is not running and nobody listens on its socket", pid));
        break;
      case ProbeState::Failed:
        finding.reason =
            fmt::format("process {} is not running; its socket: {}", pid, answer.error);
        break;
    }
    return finding;
  }
  if (namespaces.get() == Answer::No) {
    mark_stale(finding, fmt::format("process {} is not running, and no vemi of this user runs in "
                                    "another PID namespace",
                                    pid));
  } else {
    finding.reason = fmt::format(
        "process {} is not running here, but an vemi may run in another PID namespace", pid);
  }
  return finding;
}

std::string remove_legacy(int base, const char* name, const path& entry, FindingKind kind,
                          std::uint32_t pid, NamespaceAnswer& namespaces) {
  const Finding again = classify_legacy(base, name, entry, kind, pid, namespaces);
  if (again.state != FindingState::Stale) {
    return "not removed: no longer verified stale: " + again.reason;
  }
  const os::UniqueFd dir = open_dir_at(base, name);
  if (!dir.valid()) return "not removed: " + error_text(errno);
  if (const Count entries = resource_dir_ok_at(dir.get(), resource_kind_of(kind)); !entries) {
    return "not removed: " + entries.error();
  }
  if (const auto removed = remove_resource_dir_at(base, name); !removed) {
    return "not removed: " + removed.error();
  }
  return "removed";
}

// ---------------------------------------------------------------------------
// The sweep

class Limits {
 public:
  explicit Limits(std::optional<std::chrono::nanoseconds> budget)
      : started_(std::chrono::steady_clock::now()), budget_(budget) {}

  bool over_budget() const {
    return budget_ && std::chrono::steady_clock::now() - started_ > *budget_;
  }
  std::uint64_t elapsed_ms() const {
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

 private:
  std::chrono::steady_clock::time_point started_;
  std::optional<std::chrono::nanoseconds> budget_;
};

bool selected(const Removal& removal, const path& entry) {
  if (!removal.remove) return false;
  if (!removal.only) return true;
  return std::any_of(removal.only->begin(), removal.only->end(),
                     [&](const path& listed) { return listed == entry; });
}

// Lists at most `limit` names of a directory; false when there were more.
bool list_names(int dir, std::size_t limit, const Limits& limits, bool& over_budget,
                std::vector<std::string>& names, std::optional<std::string>& failure,
                const std::function<bool(std::string_view)>& wanted) {
  std::size_t seen = 0;
  bool complete = true;
  failure = for_each_entry(dir, [&](const char* name, unsigned char) {
    if (++seen > limit) {
      complete = false;
      return false;
    }
    if (limits.over_budget()) {
      over_budget = true;
      return false;
    }
    if (wanted(name)) names.emplace_back(name);
    return true;
  });
  return complete;
}

// Returns false when the sweep was cut short.
bool sweep_root(Report& report, const Options& options, const Removal& removal,
                const Limits& limits) {
  const Location& location = report.location;
  const auto exists = location.check_root();
  if (!exists) {
    report.root_problem = exists.error();
    return true;
  }
  if (!*exists) return true;

  const os::UniqueFd root(
      ::open(location.root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat meta {};
  if (!root.valid() || ::fstat(root.get(), &meta) != 0) {
    report.root_problem = error_text(errno);
    return true;
  }
  if (const auto usable = private_meta(meta); !usable) {
    report.root_problem = usable.error();
    return true;
  }

  std::vector<std::string> names;
  std::optional<std::string> failure;
  bool over_budget = false;
  const bool complete = list_names(root.get(), kMaxRootEntries, limits, over_budget, names, failure,
                                   [](std::string_view) { return true; });
  if (failure && names.empty()) {
    report.root_problem = *failure;
    return true;
  }

  for (const std::string& name : names) {
    if (limits.over_budget()) return false;
    const path entry = location.root / name;
    Examined examined = classify_instance(root.get(), name.c_str(), entry, options);
    Finding& finding = examined.finding;
    if (finding.state == FindingState::Stale && selected(removal, entry)) {
      finding.outcome = remove_instance(root.get(), name.c_str(), examined.dir.get());
    }
    report.findings.push_back(std::move(finding));
  }
  return complete && !over_budget;
}

bool sweep_legacy(Report& report, const Removal& removal, const Limits& limits) {
  const path& base = report.location.base;
  const os::UniqueFd dir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return true;

  std::vector<std::string> names;
  std::optional<std::string> failure;
  bool over_budget = false;
  const bool complete =
      list_names(dir.get(), kMaxBaseEntries, limits, over_budget, names, failure,
                 [](std::string_view name) { return legacy_name(name).has_value(); });

  NamespaceAnswer namespaces;
  for (const std::string& name : names) {
    if (limits.over_budget()) return false;
    const LegacyName legacy = *legacy_name(name);
    const path entry = base / name;
    Finding finding =
        classify_legacy(dir.get(), name.c_str(), entry, legacy.kind, legacy.pid, namespaces);
    if (finding.state == FindingState::Stale && selected(removal, entry)) {
      finding.outcome =
          remove_legacy(dir.get(), name.c_str(), entry, legacy.kind, legacy.pid, namespaces);
    }
    report.findings.push_back(std::move(finding));
  }
  return complete && !over_budget;
}

}  // namespace

std::string_view report_text(FindingKind kind) {
  switch (kind) {
    case FindingKind::Instance:
      return "instance directory";
    case FindingKind::LegacyHooks:
      return "legacy status-hook directory";
    case FindingKind::LegacyEnv:
      return "legacy environment apply directory";
    case FindingKind::LegacyMcp:
      return "legacy MCP directory";
    case FindingKind::Unknown:
      return "unknown entry";
  }
  return "unknown entry";
}

std::string_view json_name(FindingKind kind) {
  switch (kind) {
    case FindingKind::Instance:
      return "instance";
    case FindingKind::LegacyHooks:
      return "legacyHooks";
    case FindingKind::LegacyEnv:
      return "legacyEnv";
    case FindingKind::LegacyMcp:
      return "legacyMcp";
    case FindingKind::Unknown:
      return "unknown";
  }
  return "unknown";
}

std::string_view word(FindingState state) {
  switch (state) {
    case FindingState::Own:
      return "own";
    case FindingState::Active:
      return "active";
    case FindingState::Stale:
      return "stale";
    case FindingState::Ambiguous:
      return "ambiguous";
    case FindingState::Foreign:
      return "foreign";
  }
  return "ambiguous";
}

std::string_view word(FindingAction action) {
  return action == FindingAction::Remove ? "remove" : "keep";
}

Options Options::defaults() {
  Options options;
  if (const std::shared_ptr<Instance> instance = existing_instance()) {
    options.own = instance->id().substr(0, 16);
  }
  return options;
}

Report run(const Location& location, const Options& options, const Removal& removal) {
  const Limits limits(options.budget);
  Report report;
  report.location = location;
  bool whole = sweep_root(report, options, removal, limits);
  if (whole && options.legacy) whole = sweep_legacy(report, removal, limits);
  report.truncated = !whole;
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.path < b.path; });
  report.elapsed_ms = limits.elapsed_ms();
  return report;
}

Report recover(const Location& location, const std::optional<std::string>& own) {
  Options options;
  options.own = own;
  options.budget = std::chrono::seconds(2);
  options.legacy = false;
  return run(location, options, Removal{true, std::nullopt});
}

std::expected<std::uint64_t, std::string> structure(const path& dir) {
  const os::UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) return std::unexpected(error_text(errno));
  return structure_at(folder.get());
}

std::expected<std::uint64_t, std::string> resource_dir_ok(const path& dir, ResourceKind kind) {
  const os::UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) return std::unexpected(error_text(errno));
  return resource_dir_ok_at(folder.get(), kind);
}

Probe probe(const path& socket) {
  const std::string& bytes = socket.native();
  sockaddr_un address{};
  if (bytes.size() > sizeof address.sun_path) return {ProbeState::Failed, error_text(ENAMETOOLONG)};
  if (bytes.find('\0') != std::string::npos) return {ProbeState::Failed, error_text(EINVAL)};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, bytes.data(), bytes.size());

  const os::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return {ProbeState::Failed, error_text(errno)};
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + bytes.size());
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    return {ProbeState::Listening, {}};
  }
  if (errno == EINPROGRESS || errno == EAGAIN) return {ProbeState::Listening, {}};
  if (errno == ECONNREFUSED) return {ProbeState::Nobody, {}};
  return {ProbeState::Failed, error_text(errno)};
}

std::string owner_text(const Marker& marker) {
  return fmt::format("vemi {} instance {}\u2026, pid {}", marker.version,
                     std::string_view(marker.instance).substr(0, 8), marker.process.pid);
}

std::optional<std::uint64_t> mtime(const path& path) {
  struct stat meta {};
  if (::lstat(path.c_str(), &meta) != 0) return std::nullopt;
  return seconds_of(meta);
}

// ---------------------------------------------------------------------------
// Report

std::size_t Report::removed() const {
  return static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(),
                    [](const auto& f) { return f.outcome && *f.outcome == "removed"; }));
}

namespace {

// The text form agrees with the JSON form: a name that is not UTF-8 is shown
// with replacement characters and says so.
std::string shown_path(const std::filesystem::path& path) {
  std::string text = workspace::path_text(path);
  if (!unicode::is_valid_utf8(path.native())) text += " (not valid UTF-8; shown with replacements)";
  return text;
}

}  // namespace

std::string Report::to_text(std::string_view title) const {
  std::size_t counts[5] = {};
  for (const Finding& finding : findings)
    ++counts[static_cast<std::size_t>(finding.state)];
  const auto count = [&](FindingState state) { return counts[static_cast<std::size_t>(state)]; };

  std::string text = fmt::format("{}\n", title);
  text += fmt::format("base: {} ({}); root: {}\n", shown_path(location.base),
                      debug_name(location.source), shown_path(location.root));
  if (root_problem) text += fmt::format("root not scanned: {}\n", *root_problem);
  text += fmt::format(
      "{} candidates: {} stale, {} active, {} own, {} ambiguous, {} foreign; {} removed{}; {} ms\n",
      findings.size(), count(FindingState::Stale), count(FindingState::Active),
      count(FindingState::Own), count(FindingState::Ambiguous), count(FindingState::Foreign),
      removed(), truncated ? " (scan cut short)" : "", elapsed_ms);
  for (const Finding& finding : findings) {
    text += fmt::format("\n{}\n", shown_path(finding.path));
    text += fmt::format("  type: {}\n", report_text(finding.kind));
    text += fmt::format("  owner: {}\n", finding.owner);
    text += finding.created ? fmt::format("  created: {} (Unix time)\n", *finding.created)
                            : std::string("  created: unknown\n");
    text += fmt::format("  state: {}\n", word(finding.state));
    text += fmt::format("  action: {}{}\n", word(finding.action),
                        finding.outcome ? fmt::format(" ({})", *finding.outcome) : std::string());
    text += fmt::format("  reason: {}\n", finding.reason);
  }
  return text;
}

}  // namespace vem::core::runtime::sweep
