#pragma once

// The gitignore-aware directory walker of the search and the file catalog.
// It walks one or more roots, sequentially or on several threads, and hands
// every entry that the ignore rules, the exclusions and the hidden rule let
// through to a visitor. Entries named ".git" are always left out (a folder
// of that name is not entered), symbolic links below a root are reported
// but never followed, and a root that is a symbolic link to a folder is
// walked as that folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/process/thread_start.h"
#include "core/search/exclusion_rules.h"
#include "core/search/git_settings.h"

namespace vem::core::search {

enum class EntryKind : std::uint8_t { File, Dir, Symlink, Other };

struct WalkEntry {
  std::string path;                   // the root as given, joined with the names below it
  std::size_t depth = 0;              // 0 for a root
  EntryKind kind = EntryKind::Other;  // as the entry is, links not followed
};

struct WalkError {
  std::string path;
  std::string message;  // the system's text, "No such file or directory (os error 2)"
  // "{path}: {message}"
  std::string text() const { return path + ": " + message; }
};

using WalkResult = std::variant<WalkEntry, WalkError>;

// What a visitor answers for each result: go on, or end the whole walk soon.
enum class VisitAnswer : std::uint8_t { Continue, Quit };

// Gets every result of one walker thread.
class EntryVisitor {
 public:
  virtual ~EntryVisitor() = default;
  virtual VisitAnswer visit(WalkResult result) = 0;
};

struct WalkOptions {
  bool hidden = false;       // walk entries whose names start with "."
  bool ignore_files = true;  // honour ".ignore", ".gitignore" and git's exclude files
  std::shared_ptr<const ExclusionRules> exclusions;  // entries they match are left out
  std::filesystem::path exclusion_base;              // where they are anchored; empty: each root
  std::optional<std::size_t> max_depth;              // 1: a root and its direct children
  std::size_t threads = 0;                           // 0: as many as this process may use, up to 12
  EnvLookup env = process_environment;               // locates git's global excludes file
  process::ThreadStarter start_thread = process::start_thread;  // of the parallel walk's threads
};

// One walk over the given roots with the given options.
class Walker {
 public:
  explicit Walker(std::vector<std::filesystem::path> roots, WalkOptions options = {})
      : roots_(std::move(roots)), options_(std::move(options)) {}

  // Further settings before the walk starts, such as a depth limit.
  WalkOptions& options() { return options_; }

  // Walks on the calling thread.
  void run(EntryVisitor& visitor) const;

  // Walks on several threads, each with its own visitor from
  // `make_visitor`; returns when the walk is over and every visitor has
  // been dropped. Threads the system refuses are done without: the walk
  // then runs on fewer threads, or on the calling thread alone.
  void run_parallel(const std::function<std::unique_ptr<EntryVisitor>()>& make_visitor) const;

 private:
  std::vector<std::filesystem::path> roots_;
  WalkOptions options_;
};

}  // namespace vem::core::search
