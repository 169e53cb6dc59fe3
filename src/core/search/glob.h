#pragma once

// One wildcard pattern of the gitignore format, compiled once and matched
// many times. Paths are "/"-separated and relative: no leading or trailing
// "/".
//
// The pattern language is git's: "*" matches any run of characters within
// one path component, "?" one character other than "/", "[...]" one
// character of a class (ranges, "!" or "^" to negate, POSIX names such as
// "[:alpha:]"), "\" takes the next character literally. "**" as a whole
// component spans any number of components: "**/x" finds x at any depth,
// "a/**/b" allows zero or more folders between a and b, and "a/**" matches
// everything inside a but not a itself. Any other run of stars acts as one
// "*". Matching is case-sensitive.
//
// Unlike git, which counts bytes, "?" and classes take one UTF-8 character,
// so "?" matches "é"; bytes that are not valid UTF-8 count one each.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"

namespace vem::core::search {

class Glob {
 public:
  // Fails with CoreError::Other holding a short explanation ("unclosed
  // character class; missing ']'") when the pattern cannot be read.
  static Result<Glob> compile(std::string_view pattern);

  bool matches(std::string_view path) const;

  // The same for a single name, which the caller knows holds no "/".
  bool matches_name(std::string_view name) const;

 private:
  struct CharClass {
    struct Range {
      char32_t first;
      char32_t last;
    };
    std::vector<Range> ranges;
    std::uint16_t named = 0;  // bit set of POSIX class names
    bool negated = false;
    bool matches(char32_t c) const;
  };

  // A piece of one component's pattern.
  struct Token {
    enum class Kind : std::uint8_t { Literal, AnyChar, Star, Class };
    Kind kind;
    std::string literal;      // Literal
    std::uint32_t index = 0;  // Class: position in classes_
  };

  // The pattern of one path component, with a shortcut for the usual shapes.
  struct Segment {
    enum class Kind : std::uint8_t {
      Globstar,  // "**": any number of components
      AnyOne,    // exactly one component, whatever it is
      Literal,   // the name itself
      Prefix,    // literal then "*"
      Suffix,    // "*" then literal
      General,
    };
    Kind kind;
    std::string literal;
    std::uint32_t first_token = 0;
    std::uint32_t token_count = 0;
  };

  bool match_segment(const Segment& segment, std::string_view name) const;
  bool match_tokens(const Segment& segment, std::string_view name) const;
  bool match_components(std::string_view path) const;

  std::vector<Segment> segments_;
  std::vector<Token> tokens_;
  std::vector<CharClass> classes_;
  bool literal_ = false;      // every segment is literal
  std::string literal_path_;  // the whole pattern when literal_
};

}  // namespace vem::core::search
