#pragma once

// The text logic of the conflict resolver: the marker size of a file, the
// chunks of a three-way merged text, joining chosen resolutions, finding
// lines that still look like markers, and writing the result back.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::conflict {

// One side of a conflicted file, read from its index stage.
struct Side {
  std::optional<std::string> mode;     // six octal digits; none without a stage
  std::optional<std::string> content;  // none without a version or for a submodule
};

struct ConflictFile {
  std::string path;
  Side base;                                // stage 1
  Side ours;                                // stage 2
  Side theirs;                              // stage 3
  std::optional<std::string> working;       // the working-tree bytes when read
  std::optional<std::string> working_hash;  // content_hash of `working`
  std::uint8_t kind = 255;  // the status's conflict kind; 255 when the status had none

  // Whether the file can only be resolved by taking one side: a link or a
  // submodule, a zero byte in the first 8000 bytes, or not UTF-8.
  bool is_binary() const;
};

struct Common {
  std::string text;
  friend bool operator==(const Common&, const Common&) = default;
};
struct Conflict {
  std::string ours;
  std::optional<std::string> base;  // none without a base section
  std::string theirs;
  friend bool operator==(const Conflict&, const Conflict&) = default;
};
using Chunk = std::variant<Common, Conflict>;

inline constexpr std::size_t kMinMarkerSize = 7;

// A marker size no content line of the three texts can match.
std::size_t marker_size(std::optional<std::string_view> base, std::optional<std::string_view> ours,
                        std::optional<std::string_view> theirs);
// Splits `git merge-file -p --diff3` output with markers of the given size.
Result<std::vector<Chunk>> parse_merged(std::string_view text, std::size_t size);
// The resolved text; none while a conflict has no resolution.
std::optional<std::string> assemble(const std::vector<Chunk>& chunks,
                                    const std::vector<std::optional<std::string>>& resolutions);
// The 0-based numbers of lines that look like conflict markers.
std::vector<std::size_t> marker_lines(std::string_view text);
// Writes the resolved content into the work tree, refusing a stale file and
// any symbolic link on the way; gives the content_hash of what was written.
Result<std::string> write_result(const std::filesystem::path& root, std::string_view path,
                                 std::string_view content, std::optional<std::string> expected);

// Stages a conflicted file as resolved (a missing file as deleted), refusing
// a text that still has markers unless `accept_unchanged`.
Awaitable<Status> mark_resolved(std::filesystem::path root, std::string path,
                                bool accept_unchanged);

}  // namespace vem::core::git::conflict
