#include "editor/text/grapheme.h"

#include <algorithm>
#include <memory>

#include <unicode/ubrk.h>

#include "editor/text/utf8.h"

namespace vem::editor::text {
namespace {

struct BreakIteratorClose {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// One iterator per thread: opening one costs far more than a step.
UBreakIterator* breaks() {
  thread_local const std::unique_ptr<UBreakIterator, BreakIteratorClose> it = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) opened = nullptr;
    return std::unique_ptr<UBreakIterator, BreakIteratorClose>(opened);
  }();
  return it.get();
}

void append_utf16(std::vector<UChar>& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<UChar>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<UChar>(0xD800 + (c >> 10)));
    out.push_back(static_cast<UChar>(0xDC00 + (c & 0x3FF)));
  }
}

// The chars [start, end) of the rope in UTF-16, with the char index of every
// unit offset that starts a char.
struct Window {
  std::size_t start = 0;
  std::vector<UChar> units;
  std::vector<std::size_t> char_of_unit;  // one entry per unit, plus the end

  void fill(const Rope& rope, std::size_t from, std::size_t to) {
    start = from;
    units.clear();
    char_of_unit.clear();
    CharCursor cur = rope.chars_at(from);
    for (std::size_t i = from; i < to; ++i) {
      const char32_t c = *cur.next();
      char_of_unit.push_back(i);
      if (c >= 0x10000) char_of_unit.push_back(i);
      append_utf16(units, c);
    }
    char_of_unit.push_back(to);
  }
  std::size_t unit_of(std::size_t char_index) const {
    return static_cast<std::size_t>(
        std::lower_bound(char_of_unit.begin(), char_of_unit.end(), char_index) -
        char_of_unit.begin());
  }
  bool set_on(UBreakIterator* it) const {
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, units.data(), static_cast<int32_t>(units.size()), &status);
    return U_SUCCESS(status);
  }
};

// Context taken on each side of the position at first; a cluster that
// reaches the window's edge makes it four times wider.
constexpr std::size_t kContext = 32;

bool is_regional_indicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Moves a window's start back over regional indicators: flags pair up from
// the start of their run, so the whole run must be in view.
std::size_t run_start(const Rope& rope, std::size_t from) {
  CharCursor cur = rope.chars_at(from);
  while (std::optional<char32_t> c = cur.prev()) {
    if (!is_regional_indicator(*c)) return cur.pos() + 1;
  }
  return 0;
}

}  // namespace

std::size_t next_grapheme(const Rope& rope, std::size_t pos) {
  const std::size_t len = rope.len_chars();
  if (pos >= len) return len;
  UBreakIterator* it = breaks();
  if (it == nullptr) return pos + 1;
  Window w;
  for (std::size_t ahead = kContext;; ahead *= 4) {
    const std::size_t from = run_start(rope, pos - std::min(pos, kContext));
    const std::size_t to = std::min(len, pos + ahead);
    w.fill(rope, from, to);
    if (!w.set_on(it)) return pos + 1;
    const int32_t found = ubrk_following(it, static_cast<int32_t>(w.unit_of(pos)));
    if (found == UBRK_DONE) return to < len ? pos + 1 : len;
    const auto at = static_cast<std::size_t>(found);
    if (at < w.units.size() || to == len) return w.char_of_unit[at];
  }
}

std::size_t prev_grapheme(const Rope& rope, std::size_t pos) {
  const std::size_t len = rope.len_chars();
  pos = std::min(pos, len);
  if (pos == 0) return 0;
  UBreakIterator* it = breaks();
  if (it == nullptr) return pos - 1;
  Window w;
  for (std::size_t back = kContext;; back *= 4) {
    const std::size_t from = run_start(rope, pos - std::min(pos, back));
    const std::size_t to = std::min(len, pos + 2);
    w.fill(rope, from, to);
    if (!w.set_on(it)) return pos - 1;
    const int32_t found = ubrk_preceding(it, static_cast<int32_t>(w.unit_of(pos)));
    if (found == UBRK_DONE) return from > 0 ? pos - 1 : 0;
    const auto at = static_cast<std::size_t>(found);
    if (at > 0 || from == 0) return w.char_of_unit[at];
  }
}

std::vector<std::size_t> grapheme_ends(std::string_view text) {
  std::vector<std::size_t> ends;
  if (text.empty()) return ends;
  std::vector<UChar> units;
  std::vector<std::size_t> byte_of_unit;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = utf8::decode(text, i);
    byte_of_unit.push_back(i);
    if (c >= 0x10000) byte_of_unit.push_back(i);
    append_utf16(units, c);
    i += utf8::sequence_length(static_cast<unsigned char>(text[i]));
  }
  byte_of_unit.push_back(text.size());
  UBreakIterator* it = breaks();
  UErrorCode status = U_ZERO_ERROR;
  if (it != nullptr) ubrk_setText(it, units.data(), static_cast<int32_t>(units.size()), &status);
  if (it == nullptr || U_FAILURE(status)) {
    // Without segmentation every char stands alone.
    for (std::size_t u = 1; u < byte_of_unit.size(); ++u)
      if (byte_of_unit[u] != byte_of_unit[u - 1]) ends.push_back(byte_of_unit[u]);
    return ends;
  }
  ubrk_first(it);
  for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it))
    ends.push_back(byte_of_unit[static_cast<std::size_t>(b)]);
  return ends;
}

}  // namespace vem::editor::text
