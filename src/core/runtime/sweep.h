#pragma once

// The sweep looks at everything processes of this program may have left in the
// runtime root (instance directories) and beside it in the base folder (the
// per-resource folders of older releases), says for each entry whose it is and
// whether it is provably stale, and removes the stale ones when asked. Only the
// state stale leads to a removal, and only after the entry has been classified
// again at that moment, with the instance's lock held. A sweep never fails as a
// whole: every problem becomes a finding, the root problem or an outcome.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/marker.h"
#include "core/runtime/resource_kind.h"
#include "core/runtime/root.h"

namespace vem::core::runtime::sweep {

// In report order.
enum class FindingKind : std::uint8_t { Instance, LegacyHooks, LegacyEnv, LegacyMcp, Unknown };
enum class FindingState : std::uint8_t { Own, Active, Stale, Ambiguous, Foreign };
enum class FindingAction : std::uint8_t { Keep, Remove };

// "instance directory", "legacy status-hook directory", "legacy environment
// apply directory", "legacy MCP directory", "unknown entry".
std::string_view report_text(FindingKind kind);
// "instance", "legacyHooks", "legacyEnv", "legacyMcp", "unknown".
std::string_view json_name(FindingKind kind);
// "own", "active", "stale", "ambiguous", "foreign".
std::string_view word(FindingState state);
// "keep", "remove".
std::string_view word(FindingAction action);

struct Finding {
  std::filesystem::path path;
  FindingKind kind = FindingKind::Unknown;
  std::string owner = "unknown";
  // Seconds since the epoch: the entry's modification time, or the owner
  // record's creation time once a record was read.
  std::optional<std::uint64_t> created;
  FindingState state = FindingState::Ambiguous;
  FindingAction action = FindingAction::Keep;  // Remove exactly when stale
  std::string reason;
  // Entries the structure or resource folder check accepted; 0 where none ran.
  std::uint64_t entries = 0;
  // Set when a removal was tried: "removed" or "not removed: {reason}".
  std::optional<std::string> outcome;
};

struct Report {
  Location location;
  std::vector<Finding> findings;  // sorted by path
  std::optional<std::string> root_problem;
  bool truncated = false;  // cut short by an entry limit or the time budget
  std::uint64_t elapsed_ms = 0;

  // The plain-text form under a title.
  std::string to_text(std::string_view title) const;
  // The findings whose outcome is exactly "removed".
  std::size_t removed() const;
};

struct Options {
  // The caller's own instance (its directory name): reported, never touched.
  std::optional<std::string> own;
  // Instance directories younger than this need an owner record to be judged.
  std::chrono::nanoseconds min_age = std::chrono::seconds(60);
  // Stop once the sweep has run longer than this.
  std::optional<std::chrono::nanoseconds> budget;
  // Whether the older releases' folders in the base folder are swept.
  bool legacy = true;

  // own is the process-wide instance's directory name when that instance
  // exists (none is made), else absent; the rest as above.
  static Options defaults();
};

struct Removal {
  bool remove = false;
  // When present, only entries at one of these paths are removed.
  std::optional<std::vector<std::filesystem::path>> only;
};

// The JSON form: "location" {"base", "source", "root"}, "root_problem",
// "findings" (each with "path", "kind", "owner", "created", "state", "action",
// "reason", "entries" and, when there is one, "outcome"), "truncated" and
// "elapsed_ms", in this order. Paths are written as their bytes, so a path
// that is not UTF-8 makes the writing fail.
json::Value to_json(const Report& report);

// Sweeps the root and, unless cut short, the legacy places of the base folder.
Report run(const Location& location, const Options& options, const Removal& removal);

// The start-up recovery: removes every verified-stale instance directory but
// `own`, within 2 seconds, leaving the older releases' folders alone.
Report recover(const Location& location, const std::optional<std::string>& own);

// The number of entries of an instance directory when it holds only what
// this program makes there (at most 64), else why not.
Result<std::uint64_t> structure(const std::filesystem::path& dir);

// The number of entries of a resource folder when each one belongs in a
// folder of its kind (at most 4096), else why not.
Result<std::uint64_t> resource_dir_ok(const std::filesystem::path& dir, ResourceKind kind);

enum class ProbeState : std::uint8_t { Listening, Nobody, Failed };
struct Probe {
  ProbeState state = ProbeState::Failed;
  std::string error;  // for Failed
};

// Connects to a Unix socket without sending anything: Listening when a process
// accepts, Nobody when the connection is refused.
Probe probe(const std::filesystem::path& socket);

// "vemi {version} instance {first 8 of the id}…, pid {pid}".
std::string owner_text(const Marker& marker);

// Modification time in seconds since the epoch, not following links.
std::optional<std::uint64_t> mtime(const std::filesystem::path& path);

}  // namespace vem::core::runtime::sweep
