#include "editor/brackets/matching_bracket.h"

#include <optional>

#include "editor/syntax/rope_source.h"
#include "editor/syntax/ts/bracket_answer.h"

namespace vem::editor::brackets {

namespace {

using syntax::ts::bracket_partner;
using syntax::ts::BracketAnswer;

// The partner of the bracket c at pos by counting brackets of its kind in the
// text, blind to strings, comments and other kinds of bracket.
std::optional<BracketPair> count_partner(const text::Rope& text, std::size_t pos, char32_t c) {
  const char32_t partner = bracket_partner(c);
  std::size_t depth = 0;
  if (syntax::ts::is_opening_bracket(c)) {
    text::CharCursor cursor = text.chars_at(pos);
    for (std::size_t read = 0; read < kScanLimit; ++read) {
      const std::size_t at = cursor.pos();
      const std::optional<char32_t> next = cursor.next();
      if (!next) break;
      if (*next == c) {
        ++depth;
      } else if (*next == partner && --depth == 0) {
        return BracketPair{pos, at};
      }
    }
  } else {
    text::CharCursor cursor = text.chars_at(pos + 1);
    for (std::size_t read = 0; read < kScanLimit; ++read) {
      const std::optional<char32_t> prev = cursor.prev();
      if (!prev) break;
      if (*prev == c) {
        ++depth;
      } else if (*prev == partner && --depth == 0) {
        return BracketPair{cursor.pos(), pos};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<BracketPair> matching_bracket(const text::Rope& text,
                                            const syntax::ts::Syntax* syntax,
                                            std::uint64_t cursor) {
  const std::size_t len = text.len_chars();
  std::optional<std::size_t> candidates[2];
  if (cursor > 0) candidates[0] = cursor - 1;
  if (cursor < len) candidates[1] = cursor;
  // The tree reads the text through a source that shares the rope's storage.
  std::optional<syntax::RopeSource> source;
  for (const std::optional<std::size_t>& candidate : candidates) {
    if (!candidate) continue;
    const std::optional<char32_t> c = text.char_at(*candidate);
    if (!c || bracket_partner(*c) == 0) continue;
    if (syntax) {
      if (!source) source.emplace(text);
      const BracketAnswer answer = syntax->bracket_pair(*source, *candidate);
      if (answer.kind == BracketAnswer::Pair) return BracketPair{answer.open, answer.close};
      if (answer.kind == BracketAnswer::NoPair) continue;
    }
    if (std::optional<BracketPair> pair = count_partner(text, *candidate, *c)) return pair;
  }
  return std::nullopt;
}

}  // namespace vem::editor::brackets
