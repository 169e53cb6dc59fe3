#pragma once

// The search text of a regular-expression search is written in ripgrep's
// dialect, and the built-in search runs it on RE2. This brings the two
// closer where RE2 differs without failing:
//   - "\w", "\d" and "\s" are Unicode-aware in ripgrep and ASCII-only in
//     RE2; they are written out as Unicode classes ("\W", "\D", "\S" too,
//     except "\W" and "\S" inside a bracketed class, which RE2 cannot
//     express and which stay ASCII);
//   - "(?<name>...)" is spelled "(?P<name>...)" for RE2.
// What remains different: "\b" and "\B" are ASCII-only in RE2; nested
// classes and class set operations ("[a-z&&[^x]]") are refused or read
// literally; look-around and backreferences are refused by both; error
// texts are RE2's.
//
// A second form serves scans of whole files, in which lines may end in
// "\r\n": there "$" also matches before a carriage return that ends a line,
// so that every line a per-line match would find is found. Its matches are
// candidates only: the line holding one is matched again on its own.

#include <string>
#include <string_view>

namespace vem::core::search {

struct TranslatedRegex {
  std::string line;  // for matching within one line
  std::string scan;  // for finding candidate lines in a whole text
};

TranslatedRegex translate_regex(std::string_view pattern);

}  // namespace vem::core::search
