#pragma once

// Display widths in the cells of a monospaced grid.

#include <cstddef>
#include <string_view>

namespace vem::core::unicode {

// The width of one scalar on its own: 2 for East Asian Wide and Fullwidth
// chars; 0 for non-spacing and enclosing marks, Hangul vowel and final jamo and
// other default-ignorable chars (zero-width joiner, variation selectors, ...);
// 1 for everything else, C0 and C1 control chars included.
std::size_t scalar_width(char32_t c);

// The width of one grapheme (extended grapheme cluster) that starts at
// `column`:
// - a tab reaches the next tab stop, a multiple of the tab width counted from
//   the line's start (a tab width of 0 counts as 1);
// - "\n" or "\r" alone is 0;
// - otherwise the scalar widths added up, where a "\r" right before "\n" counts
//   0, capped at 2; an emoji presentation sequence (an emoji followed by U+FE0F),
//   an emoji modifier sequence, a regional-indicator pair or a zero-width-joiner
//   sequence is one wide unit of 2;
// - an empty grapheme is 1, so that the cursor always has a cell to sit on.
std::size_t grapheme_width(std::string_view grapheme, std::size_t column, std::size_t tab_width);

}  // namespace vem::core::unicode
