#include "editor/text/words.h"

#include <algorithm>

#include "editor/text/char_class.h"

namespace vem::editor::text {

std::size_t next_word_end(const Rope& rope, std::size_t pos) {
  const std::size_t len = rope.len_chars();
  if (pos >= len) return len;
  CharCursor cur = rope.chars_at(pos);
  std::optional<char32_t> c = cur.next();
  if (*c == U'\n') return pos + 1;
  while (char_class(*c) == CharClass::Blank) {
    c = cur.next();
    if (!c) return len;
  }
  if (*c == U'\n') return cur.pos() - 1;
  const CharClass run = char_class(*c);
  while ((c = cur.next())) {
    if (char_class(*c) != run) return cur.pos() - 1;
  }
  return len;
}

std::size_t prev_word_start(const Rope& rope, std::size_t pos) {
  const std::size_t m = std::min(pos, rope.len_chars());
  if (m == 0) return 0;
  CharCursor cur = rope.chars_at(m);
  std::optional<char32_t> c = cur.prev();
  if (*c == U'\n') return m - 1;
  while (char_class(*c) == CharClass::Blank) {
    c = cur.prev();
    if (!c) return 0;
  }
  if (*c == U'\n') return cur.pos() + 1;
  const CharClass run = char_class(*c);
  while ((c = cur.prev())) {
    if (char_class(*c) != run) return cur.pos() + 1;
  }
  return 0;
}

std::pair<std::size_t, std::size_t> word_at(const Rope& rope, std::size_t pos) {
  const std::size_t len = rope.len_chars();
  if (len == 0) return {0, 0};
  const std::size_t r = std::min(pos, len);
  std::size_t look = r;
  if (pos >= len) {
    if (rope.char_at(r - 1) == U'\n') return {r, r};
    look = r - 1;
  } else if (rope.char_at(r) == U'\n') {
    if (pos == 0) return {0, 0};
    if (rope.char_at(r - 1) == U'\n') return {r, r};
    look = r - 1;
  }
  CharCursor cur = rope.chars_at(look);
  const CharClass run = char_class(*cur.next());
  std::size_t end = len;
  while (std::optional<char32_t> c = cur.next()) {
    if (char_class(*c) != run) {
      end = cur.pos() - 1;
      break;
    }
  }
  cur = rope.chars_at(look);
  std::size_t start = 0;
  while (std::optional<char32_t> c = cur.prev()) {
    if (char_class(*c) != run) {
      start = cur.pos() + 1;
      break;
    }
  }
  return {start, end};
}

}  // namespace vem::editor::text
