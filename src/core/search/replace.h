#pragma once

// Replace in Files without a user interface: the planned replacements of a
// file, the planner that reads a file not open in an editor, the re-check
// just before a planned file is written, the short refusal texts the user
// sees, and the revert that puts written files back. A file is never written
// unless its content still hashes as it did when it was planned.
//
// All functions block and keep no state; they run on the window's IO worker
// (edits_in also on the UI thread, over an editor's text).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/search/matcher.h"
#include "core/workspace/file_version.h"
#include "core/workspace/workspace.h"

namespace vem::core::search::replace {

// One planned replacement. Offsets are bytes of the text after an optional
// byte-order mark; lines count from 1. A match never spans two lines and
// never leaves the text as it was.
struct Edit {
  std::string line_text;  // the whole line without its "\n"; a final "\r" stays
  std::string old_text;
  std::string new_text;  // capture references already expanded
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t line = 0;
  std::uint64_t col_start = 0;  // within line_text
  std::uint64_t col_end = 0;
  friend bool operator==(const Edit&, const Edit&) = default;
};

// The plan of one file replaced on disk.
struct FilePlan {
  std::string path;              // project-relative, as the search reported it
  std::string hash;              // content_hash of the whole file, mark included
  std::filesystem::path target;  // the real file a write replaces, links resolved
  std::vector<Edit> edits;       // in text order
  bool bom = false;              // the file starts with EF BB BF, kept on writing
};

// One file a write or a revert changed.
struct Applied {
  workspace::FileVersion version;  // as written
  std::string path;
  std::string previous;  // the content before the write; empty after a revert
  std::uint64_t replaced = 0;
};

// One file left unchanged, with its refusal text.
struct Refused {
  std::string path;
  std::string reason;
  friend bool operator==(const Refused&, const Refused&) = default;
};

struct ApplyReport {
  std::vector<Applied> applied;
  std::vector<Refused> refused;
};

// The file needs no change.
struct NothingToChange {};
// A plan, nothing to change, or a refusal text.
using Planned = std::variant<FilePlan, NothingToChange, std::string>;

// Reads the file at the project-relative `path` (at most `max_bytes`) and
// plans the replacement of every match. Refused: "not a file", "larger than
// the limit ({} bytes)", "read-only", "binary", "not UTF-8 text", or the
// reason of a failed resolve, target lookup or read.
Planned plan_file(const workspace::Workspace& workspace, std::string_view path,
                  const matcher::Matcher& matcher, std::string_view replacement,
                  std::uint64_t max_bytes);

// The edits of a whole UTF-8 text, in order.
std::vector<Edit> edits_in(std::string_view text, const matcher::Matcher& matcher,
                           std::string_view replacement);

// Nothing when the plan may be written now, else the refusal text:
// "its path now leads elsewhere (a symbolic link changed)", "read-only",
// "changed since the preview", or the reason of a failed step.
std::optional<std::string> check(const workspace::Workspace& workspace, const FilePlan& plan);

// The refusal text of an error.
std::string reason(CoreError error);

// Writes every record's previous content back where the file still holds
// what the replace wrote; the others are refused ("changed since the
// replacement", "no longer exists", ...). Every record is tried.
ApplyReport revert(const workspace::Workspace& workspace, const std::vector<Applied>& files);

}  // namespace vem::core::search::replace
