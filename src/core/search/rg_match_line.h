#pragma once

// The shape in which ripgrep writes nearly every line of its output, a
// "match" record with text values and its keys in ripgrep's order, read
// without the general JSON reader. A line of any other shape, or one this
// reader is unsure of, is left to the general reader, which then decides:
// so this one only ever accepts lines that the general reader reads to the
// same match.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/rg_message.h"

namespace vem::core::search::rg {

class MatchLineReader {
 public:
  struct Match {
    std::string_view path;   // the "text" of "path", unescaped
    std::string_view lines;  // the "text" of "lines", unescaped
    std::uint64_t line_number = 0;
    const std::vector<Submatch>* submatches = nullptr;
  };

  // False when the line is not of that shape. The views stay valid until
  // the next call.
  bool read(std::string_view line, Match& out);

 private:
  std::string path_;
  std::string lines_;
  std::string match_text_;
  std::vector<Submatch> submatches_;
};

}  // namespace vem::core::search::rg
