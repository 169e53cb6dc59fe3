#include "core/runtime/sweep.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/os/unique_fd.h"
#include "core/runtime/fs_at.h"
#include "core/runtime/instance.h"
#include "core/runtime/sweep_instance.h"
#include "core/runtime/sweep_legacy.h"
#include "core/runtime/sweep_steps.h"

namespace vem::core::runtime::sweep {
namespace {

using std::filesystem::path;

using detail::classify_instance;
using detail::classify_legacy;
using detail::Examined;
using detail::legacy_name;
using detail::LegacyName;
using detail::NamespaceAnswer;
using detail::remove_instance;
using detail::remove_legacy;

constexpr std::size_t kMaxRootEntries = 4096;
constexpr std::size_t kMaxBaseEntries = 100000;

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
                std::vector<std::string>& names, Status& listing,
                const std::function<bool(std::string_view)>& wanted) {
  std::size_t seen = 0;
  bool complete = true;
  listing = for_each_entry(dir, [&](const char* name, unsigned char) {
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
    report.root_problem = reason_text(exists.error());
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
    report.root_problem = reason_text(usable.error());
    return true;
  }

  std::vector<std::string> names;
  Status listing;
  bool over_budget = false;
  const bool complete = list_names(root.get(), kMaxRootEntries, limits, over_budget, names, listing,
                                   [](std::string_view) { return true; });
  if (!listing && names.empty()) {
    report.root_problem = reason_text(listing.error());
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
  Status listing;
  bool over_budget = false;
  const bool complete =
      list_names(dir.get(), kMaxBaseEntries, limits, over_budget, names, listing,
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

Result<std::uint64_t> structure(const path& dir) {
  const os::UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) return fail(CoreError::from_errno(errno));
  return detail::structure_at(folder.get());
}

Result<std::uint64_t> resource_dir_ok(const path& dir, ResourceKind kind) {
  const os::UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) return fail(CoreError::from_errno(errno));
  return detail::resource_dir_ok_at(folder.get(), kind);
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
  return detail::seconds_of(meta);
}

}  // namespace vem::core::runtime::sweep
