#pragma once

// Unified diffs as data (a file's header facts, its hunks and every line with
// its numbers on both sides), and the partial patches that stage, unstage or
// discard single chosen lines.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error/core_error.h"

namespace vem::core::git::patch {

enum class LineKind : std::uint8_t { Context, Removed, Added };

struct PatchLine {
  LineKind kind = LineKind::Context;
  std::optional<std::uint64_t> old_line;  // 0-based; context and removed lines
  std::optional<std::uint64_t> new_line;  // 0-based; context and added lines
  std::string bytes;        // without the marker, with its line break unless no_newline
  bool no_newline = false;  // the last line of its side, without a line break

  // For display: without one final "\n", then one "\r", as UTF-8 text.
  std::string text() const;
  friend bool operator==(const PatchLine&, const PatchLine&) = default;
};

struct Hunk {
  std::uint64_t old_start = 0;
  std::uint64_t old_count = 0;
  std::uint64_t new_start = 0;
  std::uint64_t new_count = 0;
  std::string heading;  // after the closing "@@", usually with a leading space
  std::vector<PatchLine> lines;
  friend bool operator==(const Hunk&, const Hunk&) = default;
};

enum class FileStatus : std::uint8_t { Changed, NewFile, DeletedFile };

struct FileDiff {
  // Paths as git names the files, relative to the repository root; names
  // git quoted are decoded to their bytes. A new file's old path and a
  // deleted file's new path are the other side's path.
  std::string old_path;
  std::string new_path;
  std::optional<std::string> old_mode;
  std::optional<std::string> new_mode;
  FileStatus status = FileStatus::Changed;
  bool binary = false;
  std::vector<Hunk> hunks;
  friend bool operator==(const FileDiff&, const FileDiff&) = default;
};

// Every file of a diff printed with the "a/" and "b/" prefixes, in output
// order. A malformed diff is rejected whole: "unexpected diff output: {}".
Result<std::vector<FileDiff>> parse_diffs(std::string_view output);
// The diff of one file: none for an empty diff; more than one file is an error.
Result<std::optional<FileDiff>> parse_file_diff(std::string_view output);

// The path of the rest of a "--- " or "+++ " line after its two-byte prefix:
// the empty text for "/dev/null", the decoded bytes of a quoted name, none
// when the line names no path with that prefix.
std::optional<std::string> header_path(std::string_view rest, std::string_view prefix);
// "start,count" or "start" (count 1).
std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_range(std::string_view text);

// git's C-style quoting of a path: decoded bytes, none for a malformed text.
std::optional<std::string> unquote_c_style(std::string_view quoted);
// The path as git writes it in a patch header: unchanged when it needs no
// quoting, else in double quotes with C escapes.
std::string quote_c_style(std::string_view path);

// A chosen line: (hunk index, line index) into a FileDiff.
using LineChoice = std::pair<std::size_t, std::size_t>;

// Every added or removed line of one hunk, in line order.
std::vector<LineChoice> hunk_selection(const FileDiff& diff, std::size_t hunk);
// hunk_selection of every hunk, in hunk order.
std::vector<LineChoice> all_selection(const FileDiff& diff);

// The patch of the chosen lines, for `git apply` (reverse: with "-R", to
// unstage or discard); none when no hunk holds a chosen line.
Result<std::optional<std::string>> build_partial_patch(const FileDiff& diff,
                                                       const std::vector<LineChoice>& chosen,
                                                       bool reverse);

}  // namespace vem::core::git::patch
