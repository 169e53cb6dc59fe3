#pragma once

// Conversion of line endings between a file and the in-memory text, where
// "\n" is the only line break.

#include <string>
#include <string_view>

namespace vem::editor::text {

struct NormalizedText {
  std::string text;   // every "\r\n" turned into "\n"; a lone "\r" stays
  bool crlf = false;  // the file is to be written back with "\r\n"
};

// crlf is true when at least as many lines end in "\r\n" as in a lone "\n";
// a text without any "\n" keeps the default.
NormalizedText normalize_line_endings(std::string_view text, bool default_crlf);

// The text for writing: with crlf every "\n" becomes "\r\n".
std::string with_line_endings(std::string_view text, bool crlf);

}  // namespace vem::editor::text
