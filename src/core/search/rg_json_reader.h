#pragma once

// Reads ripgrep's JSON output, one line at a time, into the matches of each
// file. A file is handed over only when ripgrep reports its end, so a file
// whose output was cut short is never reported, and neither is a file that
// ripgrep found to be binary.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/file_matches.h"
#include "core/search/rg_command.h"
#include "core/search/rg_match_line.h"
#include "core/search/rg_message.h"

namespace vem::core::search::rg {

class JsonReader {
 public:
  struct Result {
    enum class Kind {
      Nothing,    // the line was used, or is of a kind the reader passes over
      Completed,  // `file` holds a finished file
      Unusable,   // the line could not be used; the caller counts it
    };
    Kind kind = Kind::Nothing;
    FileMatches file;
  };

  // One output line, without its line feed. Used by one thread.
  Result line(std::string_view text);

 private:
  // Opens a file for `path`, dropping one that was open.
  void open(ResultPath path, std::string_view raw, bool raw_exact);
  // A match line, however it was read.
  Result match(std::string_view raw_path, bool path_exact, std::string_view raw_line,
               bool line_exact, std::optional<std::uint64_t> line_number,
               const std::vector<Submatch>& submatches);

  MatchLineReader match_lines_;
  std::optional<FileMatches> open_;
  // The path of the open file as ripgrep wrote it, so that the file's next
  // lines need not be turned into a result path again.
  std::string open_raw_;
  bool open_raw_exact_ = true;
};

// ripgrep's standard error as problem texts: one per line that carries
// text, trimmed, without any leading "rg: ".
std::vector<std::string> problems(std::string_view stderr_text);

}  // namespace vem::core::search::rg
