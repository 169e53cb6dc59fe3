#include "native/runtime_commands.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "core/runtime/root.h"
#include "core/runtime/sweep.h"
#include "core/unicode/trim.h"
#include "core/workspace/canonical_path.h"
#include "native/lifecycle_cli.h"

namespace vem::native {
namespace {

namespace sweep = core::runtime::sweep;

struct Flags {
  bool json = false;
  bool yes = false;
};

// Every argument after the command must be one of its own flags; repetitions
// are allowed. Anything else is refused before anything is read.
std::optional<Flags> read_flags(std::span<const std::string> args, bool yes_allowed) {
  Flags flags;
  for (const std::string& arg : args.subspan(1)) {
    if (arg == "--json") {
      flags.json = true;
    } else if (arg == "--yes" && yes_allowed) {
      flags.yes = true;
    } else {
      fmt::print(stderr, "vemi: unknown option {} for {}\n", arg, args.front());
      return std::nullopt;
    }
  }
  return flags;
}

// One line from standard input, without its line feed; nothing when it could
// not be read at all.
std::optional<std::string> read_answer() {
  std::string line;
  while (true) {
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return line.empty() ? std::nullopt : std::optional(line);
    if (c == '\n') return line;
    line.push_back(c);
  }
}

sweep::Report sweep_once(const core::runtime::Location& location, sweep::Removal removal) {
  return sweep::run(location, sweep::Options::defaults(), removal);
}

}  // namespace

int runtime_status(std::span<const std::string> args) {
  const std::optional<Flags> flags = read_flags(args, false);
  if (!flags) return 2;
  const auto location = core::runtime::Location::from_env();
  return lifecycle::cli(flags->json, sweep_once(location, {}),
                        "vemi runtime resources (nothing changed)")
             ? 0
             : 1;
}

int runtime_clean(std::span<const std::string> args) {
  const std::optional<Flags> flags = read_flags(args, true);
  if (!flags) return 2;
  const auto location = core::runtime::Location::from_env();
  const sweep::Report preview = sweep_once(location, {});
  if (!lifecycle::cli(flags->json, preview, "vemi runtime resources: preview")) return 1;

  std::vector<std::filesystem::path> stale;
  for (const sweep::Finding& finding : preview.findings) {
    if (finding.state == sweep::FindingState::Stale) stale.push_back(finding.path);
  }
  const std::size_t count = stale.size();
  if (count == 0) {
    fmt::print("\nNothing is verified stale; nothing removed.\n");
    return 0;
  }

  if (!flags->yes) {
    if (::isatty(STDIN_FILENO) == 0) {
      std::fflush(stdout);
      fmt::print(stderr,
                 "vemi: --runtime-clean asks on a terminal; pass --yes to confirm otherwise\n");
      return 2;
    }
    fmt::print("\nRemove the {} entries verified stale above? Type yes: ", count);
    std::fflush(stdout);
    const std::optional<std::string> answer = read_answer();
    if (!answer || core::unicode::trim_white_space(*answer) != "yes") {
      fmt::print("Nothing removed.\n");
      return 1;
    }
  }

  // Each listed entry is classified again and removed only when it is still
  // verified stale now.
  const sweep::Report result = sweep_once(location, {true, std::move(stale)});
  std::size_t failed = 0;
  for (const sweep::Finding& finding : result.findings) {
    if (finding.outcome && *finding.outcome != "removed") ++failed;
  }
  if (flags->json) {
    if (!lifecycle::cli(true, result, "")) return 1;
  } else {
    fmt::print("\nRemoved {} of {} entries; {} could not be removed.\n", result.removed(), count,
               failed);
    for (const sweep::Finding& finding : result.findings) {
      if (finding.outcome && *finding.outcome != "removed") {
        fmt::print("  {}: {}\n", core::workspace::path_text(finding.path), *finding.outcome);
      }
    }
  }
  return failed > 0 ? 1 : 0;
}

}  // namespace vem::native
