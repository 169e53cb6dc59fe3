#pragma once

// What a syntax tree says about the bracket at a position, and which chars
// are brackets at all: parentheses, square brackets and curly braces. Angle
// brackets and quotes never pair.

#include <cstdint>

namespace vem::editor::syntax::ts {

struct BracketAnswer {
  enum Kind : std::uint8_t {
    Unknown,  // the tree cannot tell; the caller may count brackets in the text
    NoPair,   // the tree says there is no pair here
    Pair,     // the pair in open and close
  };
  Kind kind = Unknown;
  // For a Pair: the char positions of both brackets, the smaller first.
  std::uint64_t open = 0;
  std::uint64_t close = 0;

  friend bool operator==(const BracketAnswer&, const BracketAnswer&) = default;
};

// The other bracket of the char's pair; 0 for a char that is no bracket.
constexpr char32_t bracket_partner(char32_t c) {
  switch (c) {
    case U'(':
      return U')';
    case U')':
      return U'(';
    case U'[':
      return U']';
    case U']':
      return U'[';
    case U'{':
      return U'}';
    case U'}':
      return U'{';
    default:
      return 0;
  }
}

constexpr bool is_opening_bracket(char32_t c) {
  return c == U'(' || c == U'[' || c == U'{';
}

}  // namespace vem::editor::syntax::ts
