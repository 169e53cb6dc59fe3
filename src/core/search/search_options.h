#pragma once

// One search in files as the window asks for it.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vem::core::search {

// How letter case is matched; the values index the ripgrep case flags.
enum class CaseMode : std::uint8_t {
  Sensitive = 0,
  Insensitive = 1,
  Smart = 2,  // case-sensitive only when the pattern holds an upper-case letter
};

struct SearchOptions {
  std::string pattern;  // the query exactly as typed
  bool regex = false;   // false: the pattern is literal text
  bool whole_word = false;
  CaseMode case_mode = CaseMode::Sensitive;
  std::vector<std::string> paths;    // project-relative scope; empty: the whole project
  std::vector<std::string> include;  // "Files to include" globs
  std::vector<std::string> exclude;  // "Files to exclude" globs
  std::set<std::string, std::less<>> open_buffers;  // files the window searches itself
  std::uint64_t max_file_bytes = 0;                 // larger files are not searched
  std::size_t max_results = 0;                      // matching lines; 0 counts as 1
  bool hidden = false;                              // hidden files and folders are searched
  bool no_ignore = false;                           // ignore files are not honoured
};

}  // namespace vem::core::search
