#pragma once

// The lines of one gitignore-format file (or a list of globs written as
// such lines), compiled. Paths given to a rule set are relative to the
// folder the lines belong to, "/"-separated, without a leading "/".
//
// Line syntax, as git reads it: "#" starts a comment; a leading "!"
// negates; a trailing "/" restricts the line to folders; a "/" at the start
// or in the middle anchors the line to its folder, otherwise it matches a
// name at any depth; "\" escapes (so "\#" and "\!" start a literal name,
// "\ " keeps a trailing space). The last line that matches decides.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/search/glob.h"

namespace vem::core::search {

struct IgnoreRule {
  Glob glob;
  std::string text;                           // the line as written, trailing spaces trimmed
  std::shared_ptr<const std::string> source;  // the file it was read from; null when given directly
  std::size_t line = 0;                       // 1-based line number within `source`
  bool negated = false;                       // "!": the line takes the path back in
  bool dir_only = false;                      // trailing "/": folders only
  bool anchored = false;                      // matched against the whole relative path
};

class GitignoreRules {
 public:
  // Adds one line. A comment or a line that names nothing adds nothing. A
  // glob the parser refuses fails with its error and adds nothing.
  Status add_line(std::string_view line);

  // Reads the text of an ignore file the way git does: a UTF-8 byte order
  // mark is skipped, "\r" before a line end dropped, unescaped trailing
  // spaces trimmed. A line git could never match (such as one with an
  // unclosed "[") is left out.
  static GitignoreRules parse(std::string_view text, std::shared_ptr<const std::string> source);

  // Reads and parses a file. A missing, unreadable or oversized file gives
  // no rules; with `follow_links` false a symbolic link is not read either,
  // as git treats ignore files inside the working tree.
  static GitignoreRules read_file(const std::filesystem::path& file, bool follow_links);

  // The last line that matches `path`, or null.
  const IgnoreRule* last_match(std::string_view path, bool is_dir) const;

  bool empty() const { return rules_.empty(); }

 private:
  Status add(std::string_view line, std::size_t number,
             const std::shared_ptr<const std::string>& source);

  std::vector<IgnoreRule> rules_;
};

}  // namespace vem::core::search
