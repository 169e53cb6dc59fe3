#pragma once

// Coloured stretches of text. The window's theme gives each kind its colour.

#include <cstddef>
#include <cstdint>

namespace vem::editor::syntax {

// The value order is fixed. Variable, TypeParameter, EnumMember and Macro come
// only from a language server's semantic tokens, never from a highlight query.
enum class HighlightKind : std::uint8_t {
  Comment,
  Keyword,
  String,
  Escape,
  Number,
  Constant,
  Type,
  Function,
  Parameter,
  Property,
  Operator,
  Punctuation,
  Tag,
  Attribute,
  Namespace,
  Label,
  Heading,
  Emphasis,
  Strong,
  Link,
  Raw,
  Variable,
  TypeParameter,
  EnumMember,
  Macro,
};
inline constexpr std::size_t kHighlightKindCount = 25;

// One coloured stretch in char indices, start < end. Span lists are sorted by
// start.
struct Span {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  HighlightKind kind = HighlightKind::Comment;

  friend bool operator==(const Span&, const Span&) = default;
};

}  // namespace vem::editor::syntax
