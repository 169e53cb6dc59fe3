#include "core/runtime/sweep_legacy.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>

#include "core/error/error_text.h"
#include "core/os/unique_fd.h"
#include "core/runtime/fs_at.h"
#include "core/runtime/sweep_steps.h"
#include "core/unicode/utf8.h"

namespace vem::core::runtime::sweep::detail {
namespace {

struct LegacyPrefix {
  std::string_view prefix;
  FindingKind kind;
};
constexpr LegacyPrefix kLegacyPrefixes[] = {
    {"vemi-env-", FindingKind::LegacyEnv},    {"vemi-mcp-", FindingKind::LegacyMcp},
    {"vem-ide-env-", FindingKind::LegacyEnv}, {"vem-ide-mcp-", FindingKind::LegacyMcp},
    {"vemi-", FindingKind::LegacyHooks},      {"vem-ide-", FindingKind::LegacyHooks},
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

}  // namespace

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

Finding classify_legacy(int base, const char* name, const std::filesystem::path& entry,
                        FindingKind kind, std::uint32_t pid, NamespaceAnswer& namespaces) {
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
    finding.reason = reason_text(usable.error());
    finding.state = refused_state(finding.reason);
    return finding;
  }
  const os::UniqueFd dir = open_dir_at(base, name);
  if (!dir.valid() || ::fstat(dir.get(), &meta) != 0) {
    finding.reason = error_text(errno);
    return finding;
  }
  if (const auto usable = private_meta(meta); !usable) {
    finding.reason = reason_text(usable.error());
    finding.state = refused_state(finding.reason);
    return finding;
  }
  const ResourceKind resource = resource_kind_of(kind);
  const Count entries = resource_dir_ok_at(dir.get(), resource);
  if (!entries) {
    std::string reason = reason_text(entries.error());
    const std::string folder = fmt::format("a {} directory", resource.prefix());
    if (reason.starts_with(folder)) reason = "it" + reason.substr(folder.size());
    finding.reason = std::move(reason);
    return finding;
  }
  finding.entries = *entries;

  std::optional<std::filesystem::path> socket;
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

std::string remove_legacy(int base, const char* name, const std::filesystem::path& entry,
                          FindingKind kind, std::uint32_t pid, NamespaceAnswer& namespaces) {
  const Finding again = classify_legacy(base, name, entry, kind, pid, namespaces);
  if (again.state != FindingState::Stale) {
    return "not removed: no longer verified stale: " + again.reason;
  }
  const os::UniqueFd dir = open_dir_at(base, name);
  if (!dir.valid()) return "not removed: " + error_text(errno);
  if (const Count entries = resource_dir_ok_at(dir.get(), resource_kind_of(kind)); !entries) {
    return "not removed: " + reason_text(entries.error());
  }
  if (const auto removed = remove_resource_dir_at(base, name); !removed) {
    return "not removed: " + reason_text(removed.error());
  }
  return "removed";
}

}  // namespace vem::core::runtime::sweep::detail
