#pragma once

// Fixture trees and the real ripgrep for the search tests. ripgrep runs with
// a bare environment, so no configuration file of the machine reaches it.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/ignore_fixture.h"

namespace vem::core::search::fixtures {

inline std::vector<std::string> bare_env() {
  const char* path = std::getenv("PATH");
  return {std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"), "LC_ALL=C"};
}

// Standard input is the null device, as for every tool the IDE runs: with a
// pipe there, ripgrep would search its standard input instead of the tree.
inline ProcessResult run_rg(const std::filesystem::path& cwd, std::vector<std::string> args) {
  args.insert(args.begin(), {"sh", "-c", "exec rg \"$@\" </dev/null", "rg"});
  return run_process(args, cwd, bare_env());
}

// The lines of a text, split at line feeds, without them; no empty line
// after a final line feed.
inline std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace vem::core::search::fixtures
