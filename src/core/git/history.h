#pragma once

// The history of one file, of a range of its lines, and the one-sided logs
// of a branch comparison, all read as lists of FileCommit.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git {

struct FileCommit {
  std::string hash;
  std::string author;
  std::int64_t time = 0;  // author time, Unix seconds
  std::string subject;
  std::string path;  // the file's name in that commit; empty in a comparison log
  friend bool operator==(const FileCommit&, const FileCommit&) = default;
};

// `log --follow -z --name-only --format=%x01%H%x00%an%x00%at%x00%s` output;
// records git printed no name for keep the last name seen. Never fails.
std::vector<FileCommit> parse_file_history(std::string_view output, std::string_view path);
// `log -L` output with "%x01%H%x00%an%x00%at%x00%s%x00": each record's path
// is the "+++ b/" name of its patch, else the given path. Never fails.
std::vector<FileCommit> parse_line_history(std::string_view output, std::string_view path);

// One side of a branch comparison: at most 200 commits of the range.
Awaitable<Result<std::vector<FileCommit>>> compare_log(std::filesystem::path root,
                                                       std::string range);

}  // namespace vem::core::git
