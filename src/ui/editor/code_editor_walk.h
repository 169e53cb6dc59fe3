#pragma once

// The grapheme walk of the code editor's line cache: ASCII text takes a
// byte-at-a-time path, anything else goes through the Unicode segmenter.

#include <string_view>

#include "core/unicode/grapheme.h"
#include "core/unicode/utf8.h"
#include "core/unicode/width.h"
#include "ui/editor/code_editor_line_cache.h"

namespace vem::ui::editor {

// Calls step(point, grapheme bytes, width) for each grapheme of the text from
// a boundary, until step returns false (the point of that grapheme is
// returned) or the text ends (the point past the last grapheme).
template <class Step>
LinePoint walk_line(std::string_view text, LinePoint from, std::size_t tab_width, Step step) {
  const std::size_t tab = tab_width == 0 ? 1 : tab_width;
  LinePoint at = from;
  while (at.byte < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at.byte]);
    const bool next_ascii =
        at.byte + 1 >= text.size() || static_cast<unsigned char>(text[at.byte + 1]) < 0x80;
    if (c < 0x80 && next_ascii && c != '\r') {
      const std::size_t w =
          c == '\t' ? tab - at.column % tab
          : (c >= 0x20 && c < 0x7f)
              ? 1
              : core::unicode::grapheme_width(text.substr(at.byte, 1), at.column, tab);
      if (!step(at, text.substr(at.byte, 1), w)) return at;
      at.byte += 1;
      at.chars += 1;
      at.column += w;
      continue;
    }
    // A stretch with non-ASCII text: segment it until the next plain ASCII pair.
    core::unicode::GraphemeWalker walker(text.substr(at.byte));
    bool resumed = false;
    for (std::string_view g = walker.next(); !g.empty(); g = walker.next()) {
      const std::size_t w = core::unicode::grapheme_width(g, at.column, tab);
      if (!step(at, g, w)) return at;
      at.byte += g.size();
      at.chars += core::unicode::scalar_count(g);
      at.column += w;
      if (at.byte + 1 < text.size() && static_cast<unsigned char>(text[at.byte]) < 0x80 &&
          static_cast<unsigned char>(text[at.byte + 1]) < 0x80) {
        resumed = true;
        break;
      }
    }
    if (!resumed) break;
  }
  return at;
}

}  // namespace vem::ui::editor
